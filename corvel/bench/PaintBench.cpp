// Painting a 120 x 32 button of each type in each state, against a push button drawn by
// Qt's Fusion style into an image of the same size. Each Corvel iteration is a Refresh:
// palette, caption layout and a full repaint (for "Transparent" also the background
// capture), so it bounds the cost of painting from above.
//
// Run: QT_QPA_PLATFORM=offscreen build/bin/corvel_paint_bench

#include "corvel/Corvel.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The magenta fill matches the mask colour set in BM_Corvel, so only the 10 x 10 square in the
// middle is painted.
QImage Picture() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter p(&image);
    p.fillRect(3, 3, 10, 10, QColor(42, 127, 212));
    return image;
}

// sendEvent delivers the event at once, bypassing the queue. The point (60, 16) lies inside the
// 120 x 32 button.
void Send(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(60, 16);
    QMouseEvent event(type, local, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void BM_Corvel(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const int look = static_cast<int>(state.range(1)); // 0 up, 1 over, 2 down, 3 disabled
    QWidget window;
    window.resize(140, 52);
    auto* button = new corvel::Corvel(&window);
    button->setGeometry(10, 10, 120, 32);
    button->SetCaption(QStringLiteral("&Save now"));
    button->SetMaskColor(corvel::RGB(255, 0, 255));
    button->SetPictureNormal(Picture());
    button->SetButtonType(type);
    // The window takes focus after the show has been processed, so the button is measured without
    // holding focus.
    window.setFocusPolicy(Qt::StrongFocus);
    window.show();
    QApplication::processEvents();
    window.setFocus();
    if (look == 3) {
        button->SetEnabled(false);
    } else if (look >= 1) {
        // The real cursor is put on the same point as the synthetic move, so code that reads the
        // cursor position agrees with the event.
        QCursor::setPos(button->mapToGlobal(QPoint(60, 16)));
        Send(button, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        if (look == 2) {
            // The press keeps the button held down for the whole timing loop; it is released only
            // after the loop.
            Send(button, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        }
    }
    for (auto _ : state) {
        button->Refresh();
        benchmark::DoNotOptimize(button->Surface().constBits());
    }
    if (look == 2) {
        // Leaves the button released before the window and the button are destroyed.
        Send(button, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }
}

void BM_FusionPushButton(benchmark::State& state) {
    const int look = static_cast<int>(state.range(1));
    // Static, so the style is created once and shared by every run of this benchmark.
    static std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QImage image(120, 32, QImage::Format_RGB32);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 120, 32);
    option.text = QStringLiteral("&Save now");
    option.icon = QIcon(QPixmap::fromImage(Picture()));
    option.iconSize = QSize(16, 16);
    option.palette = fusion->standardPalette();
    option.fontMetrics = QFontMetrics(QApplication::font());
    // Disabled is Raised without Enabled, and down swaps Raised for Sunken.
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (look == 1) {
        option.state |= QStyle::State_MouseOver;
    } else if (look == 2) {
        option.state = QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_MouseOver;
    } else if (look == 3) {
        option.state = QStyle::State_Raised;
    }
    for (auto _ : state) {
        QPainter painter(&image);
        fusion->drawControl(QStyle::CE_PushButton, &option, &painter);
        // The painter is ended before the image bits are read.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void Looks(benchmark::internal::Benchmark* b, bool allTypes) {
    // Type 10 is not in the list: 13 types times 4 states make 52 Corvel runs, while Fusion gets 4
    // runs with type 0 as a placeholder.
    const int types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
    for (int look = 0; look < 4; ++look) {
        if (allTypes) {
            for (const int type : types) {
                b->Args({type, look});
            }
        } else {
            b->Args({0, look});
        }
    }
    b->ArgNames({"type", "state"});
}

BENCHMARK(BM_FusionPushButton)->Apply([](benchmark::internal::Benchmark* b) { Looks(b, false); });
BENCHMARK(BM_Corvel)->Apply([](benchmark::internal::Benchmark* b) { Looks(b, true); });

} // namespace

int main(int argc, char** argv) {
    // Offscreen is chosen only when no platform is set, and before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // QApplication receives argc and argv first; the benchmark flags are then read from what
    // remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
