// corvel-render: restores a button from a bag file, shows it offscreen in the state a
// person would produce, and writes the pixels it painted (and its window shape).

#include "RenderOptions.h"
#include "corvel/Corvel.h"
#include "corvel/CorvelHost.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QSaveFile>
#include <cstdio>
#include <new>

namespace {

// Answers the control's host questions from the command line: --design makes UserMode false, and
// --default makes DisplayAsDefault true.
class RenderHost : public corvel::CorvelHost {
public:
    RenderHost(bool design, bool isDefault) : m_design(design), m_default(isDefault) {}
    bool UserMode(const QWidget&) const override { return !m_design; }
    bool DisplayAsDefault(const QWidget&) const override { return m_default; }

private:
    bool m_design;
    bool m_default;
};

void Say(const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

// Sends a synthetic mouse event straight to target at its centre, with the matching global point,
// so it does not go through the window system.
void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Exits with 2 for a bad command line; with 1 for a missing bag, a restore problem or a failed
// write; and with 0 otherwise. The image is written even when the restore had problems.
int Render(int argc, char** argv) {
    // This must run before QApplication is built. A platform already chosen in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QString error;
    const auto options = RenderOptions::Parse(QApplication::arguments(), &error);
    if (!options) {
        Say(error);
        Say(RenderOptions::Usage());
        return 2;
    }
    RenderHost host(options->design, options->isDefault);
    QWidget window;
    window.resize(options->size);
    auto* button = new corvel::Corvel(&window, &host);
    QStringList problems;
    // Only existence is checked here. A device or FIFO that exists goes on to RestoreFromBagFile,
    // which reports it among the problems.
    if (!QFileInfo::exists(options->bag)) {
        Say(QStringLiteral("cannot read the bag \"%1\"").arg(options->bag));
        return 1;
    }
    // Each problem is printed with the bag's path. clean only decides the exit code at the end, so
    // drawing goes on regardless.
    const bool clean = button->RestoreFromBagFile(options->bag, &problems);
    for (const QString& problem : problems) {
        Say(QStringLiteral("%1: %2").arg(options->bag, problem));
    }
    button->setGeometry(0, 0, options->size.width(), options->size.height());
    if (options->state == QLatin1String("disabled")) {
        button->SetEnabled(false);
    }
    // The window keeps the focus itself unless the button is to have it.
    window.setFocusPolicy(Qt::StrongFocus);
    window.show();
    QApplication::processEvents();
    window.setFocus();
    QApplication::processEvents();
    if (options->focus) {
        window.activateWindow();
        button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // If the window is not active, the focus request may not reach the button, so a FocusIn
        // event is sent to it directly.
        if (!button->hasFocus()) {
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(button, &in);
        }
    }
    // The real cursor and the synthetic move both point at the button's centre. "down" sends a
    // press but no release, so the button is painted while held.
    if (options->state == QLatin1String("over") || options->state == QLatin1String("down")) {
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        SendMouse(button, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        if (options->state == QLatin1String("down")) {
            SendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        }
    }
    QApplication::processEvents();

    if (!button->Surface().save(options->out, "PNG")) {
        Say(QStringLiteral("cannot write \"%1\"").arg(options->out));
        return 1;
    }
    if (!options->maskOut.isEmpty()) {
        // White where the button's window is, black where its shape cuts it away.
        QImage mask(options->size, QImage::Format_RGB32);
        mask.fill(Qt::black);
        // Each rectangle from Shape() is clipped to the image pixel by pixel. QRect's right and
        // bottom edges are inclusive, hence the <=.
        for (const QRect& r : button->Shape()) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    if (mask.rect().contains(x, y)) {
                        mask.setPixel(x, y, qRgb(255, 255, 255));
                    }
                }
            }
        }
        // Saved as a 1-bit image.
        if (!mask.convertToFormat(QImage::Format_Mono).save(options->maskOut, "PNG")) {
            Say(QStringLiteral("cannot write \"%1\"").arg(options->maskOut));
            return 1;
        }
    }
    if (!options->saveBag.isEmpty()) {
        // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
        // as it was.
        QSaveFile file(options->saveBag);
        const QString text = button->SaveToBagText(QFileInfo(options->saveBag).absolutePath());
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
            Say(QStringLiteral("cannot write \"%1\"").arg(options->saveBag));
            return 1;
        }
    }
    return clean ? 0 : 1;
}

// A bad_alloc that escapes Render ends the tool with a message and exit code 1.
int main(int argc, char** argv) {
    try {
        return Render(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("corvel-render: out of memory\n", stderr);
        return 1;
    }
}
