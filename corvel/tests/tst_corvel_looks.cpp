// What each button type paints in each state, its window shape and the caption layout.

#include "CorvelTestSupport.h"

#include <QScopeGuard>
#include <QTest>

using namespace corvel;

namespace {

constexpr CorvelColor G(int n) {
    return RGB(n, n, n);
}

struct Probe {
    int x;
    int y;
    CorvelColor color;
};

void PutInState(ButtonWindow& w, const QString& state) {
    if (state == "disabled") {
        w.button->SetEnabled(false);
    } else if (state == "over" || state == "down") {
        w.MoveMouseOver();
        if (state == "down") {
            QTest::mousePress(w.button, Qt::LeftButton, {}, w.button->rect().center());
        }
    }
}

int Area(const QRegion& region) {
    int area = 0;
    for (const QRect& r : region) {
        area += r.width() * r.height();
    }
    return area;
}

} // namespace

Q_DECLARE_METATYPE(QList<Probe>)

class tst_corvel_looks : public QObject {
    Q_OBJECT
private slots:
    void distinctivePixels_data();
    void distinctivePixels();
    void transparentShowsWhatLiesBehind();
    void windowShapes_data();
    void windowShapes();
    void picturePlacement_data();
    void picturePlacement();
    void zeroHeightPaintsNothing();
    void focusRectangleOnlyWhereTheLookHasOne();
    void checkBoxBehaviourHoldsTheDownLook();
    void qtEnabledStateIsTheProperty();
    void disableRefreshStopsPaintingUntilRefresh();
};

void tst_corvel_looks::distinctivePixels_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QList<Probe>>("probes");
    // A 40 x 20 button without caption in the "Force Standard" palette: face 192, light
    // 223, highlight 255, shadow 128, dark shadow 0, accent (0,0,128).
    auto row = [](int type, const char* state, QList<Probe> probes) {
        QTest::addRow("type %d %s", type, state) << type << QString::fromLatin1(state) << probes;
    };
    row(1, "up", {{0, 5, G(0)}, {1, 5, G(255)}, {38, 5, G(128)}, {2, 5, G(255)}, {37, 5, G(128)}});
    row(1, "over", {{0, 5, G(0)}, {1, 5, G(255)}, {38, 5, G(128)}});
    row(1, "down", {{0, 5, G(0)}, {1, 5, G(128)}, {38, 5, G(255)}});
    row(1, "disabled", {{0, 5, G(0)}, {1, 5, G(255)}, {38, 5, G(128)}});
    row(2, "up", {{0, 5, G(255)}, {39, 5, G(0)}, {1, 5, G(223)}, {38, 5, G(128)}});
    row(2, "over", {{0, 5, G(255)}, {39, 5, G(0)}});
    row(2, "down", {{0, 5, G(0)}, {39, 5, G(255)}, {1, 5, G(128)}, {38, 5, G(223)}});
    row(2, "disabled", {{0, 5, G(255)}, {39, 5, G(0)}});
    row(3, "up",
        {{0, 5, RGB(0, 60, 115)},
         {1, 1, RGB(16, 77, 123)},
         {38, 5, RGB(204, 204, 195)},
         {20, 10, RGB(228, 228, 225)}});
    row(3, "over",
        {{0, 5, RGB(0, 60, 115)}, {1, 5, RGB(255, 178, 49)}, {20, 1, RGB(255, 243, 206)}});
    row(3, "down", {{0, 5, RGB(0, 60, 115)}, {37, 5, G(240)}, {1, 5, RGB(176, 176, 167)}});
    row(3, "disabled",
        {{0, 5, RGB(156, 156, 135)}, {1, 1, RGB(168, 168, 150)}, {20, 10, RGB(216, 216, 210)}});
    row(4, "up",
        {{0, 5, G(0)}, {2, 5, G(255)}, {38, 5, G(128)}, {37, 5, G(192)}, {20, 10, G(223)}});
    row(4, "over", {{0, 5, G(0)}, {2, 5, G(255)}, {20, 10, G(223)}});
    row(4, "down",
        {{1, 5, G(64)}, {2, 5, G(96)}, {20, 10, G(112)}, {37, 5, G(128)}, {38, 5, G(112)}});
    row(4, "disabled", {{0, 5, G(0)}, {2, 5, G(255)}, {20, 10, G(223)}});
    row(5, "up",
        {{20, 10, G(204)},
         {1, 5, G(255)},
         {39, 5, G(255)},
         {0, 5, G(102)},
         {38, 5, G(102)},
         {1, 18, G(154)}});
    row(5, "over", {{20, 10, G(204)}, {0, 5, G(102)}});
    row(5, "down", {{5, 5, G(144)}, {0, 5, G(102)}, {39, 5, G(255)}});
    row(5, "disabled", {{0, 5, G(128)}, {20, 10, G(192)}});
    row(6, "up", {{0, 5, G(231)}, {39, 5, G(128)}, {1, 5, G(231)}, {38, 5, G(128)}});
    row(6, "down", {{0, 5, G(128)}, {39, 5, G(231)}});
    row(6, "disabled", {{0, 5, G(231)}, {39, 5, G(128)}});
    row(7, "up", {{0, 5, G(255)}, {39, 5, G(128)}, {1, 5, G(192)}});
    row(7, "down", {{0, 5, G(128)}, {39, 5, G(255)}});
    row(7, "disabled", {{0, 5, G(255)}, {39, 5, G(128)}});
    row(8, "up", {{0, 5, G(192)}, {39, 5, G(192)}});
    row(8, "over", {{0, 5, G(255)}, {39, 5, G(128)}});
    row(8, "down", {{0, 5, G(128)}, {39, 5, G(255)}});
    row(8, "disabled", {{0, 5, G(192)}});
    row(9, "up", {{0, 5, G(192)}, {5, 5, G(192)}});
    row(9, "over", {{0, 5, RGB(0, 0, 128)}, {5, 5, RGB(173, 173, 209)}});
    row(9, "down", {{0, 5, RGB(0, 0, 128)}, {5, 5, RGB(128, 128, 191)}});
    row(9, "disabled", {{0, 5, G(192)}, {5, 5, G(192)}});
    row(12, "up", {{0, 5, G(192)}, {39, 5, G(192)}});
    row(12, "over", {{0, 5, G(255)}, {39, 5, G(0)}, {1, 5, G(223)}, {38, 5, G(128)}});
    row(12, "down", {{0, 5, G(0)}, {39, 5, G(255)}, {1, 5, G(128)}, {38, 5, G(223)}});
    row(12, "disabled", {{0, 5, G(192)}});
    row(13, "up", {{20, 10, G(192)}, {20, 0, G(192)}});
    row(13, "over", {{20, 10, G(192)}, {20, 0, G(128)}});
    row(13, "down", {{20, 10, G(160)}, {20, 0, G(0)}});
    row(13, "disabled", {{20, 10, G(192)}, {20, 0, G(192)}});
    row(14, "up", {{0, 5, G(78)}, {1, 5, G(183)}, {2, 5, G(255)}, {20, 10, G(226)}});
    row(14, "over", {{0, 5, G(78)}, {20, 10, G(223)}});
    row(14, "down", {{0, 5, G(80)}, {20, 10, G(183)}, {38, 5, G(255)}});
    row(14, "disabled", {{0, 5, G(78)}, {20, 10, G(226)}});
    row(10, "up", {{0, 5, G(192)}, {20, 10, G(192)}});
    row(10, "down", {{0, 5, G(192)}, {20, 10, G(192)}});
}

void tst_corvel_looks::distinctivePixels() {
    QFETCH(int, type);
    QFETCH(QString, state);
    QFETCH(QList<Probe>, probes);
    ButtonWindow w;
    w.button->SetCaption(QString());
    w.button->SetColorScheme(Corvel::ForceStandard);
    w.button->SetButtonType(type);
    PutInState(w, state);
    // The test library remembers held buttons across tests: let go of the one pressed.
    const auto release = qScopeGuard([&] {
        if (state == "down") {
            QTest::mouseRelease(w.button, Qt::LeftButton, {}, w.button->rect().center());
        }
    });
    for (const Probe& p : probes) {
        QVERIFY2(PixelAt(*w.button, p.x, p.y) == p.color,
                 qPrintable(QStringLiteral("(%1,%2) is %3, not %4")
                                .arg(p.x)
                                .arg(p.y)
                                .arg(PixelAt(*w.button, p.x, p.y), 6, 16, QLatin1Char('0'))
                                .arg(p.color, 6, 16, QLatin1Char('0'))));
    }
}

void tst_corvel_looks::transparentShowsWhatLiesBehind() {
    ButtonWindow w;
    QPalette palette = w.window.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    w.window.setPalette(palette);
    w.window.setAutoFillBackground(true);
    w.button->SetCaption(QString());
    w.button->SetButtonType(Corvel::Transparent);
    QCOMPARE(PixelAt(*w.button, 5, 5), RGB(10, 200, 30));
    QCOMPARE(w.button->size(), QSize(40, 20));
    w.button->SetEnabled(false);
    QCOMPARE(PixelAt(*w.button, 5, 5), RGB(10, 200, 30));
}

void tst_corvel_looks::windowShapes_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<QPoint>>("cut");
    const QList<QPoint> corners{{0, 19}, {39, 0}, {0, 0}, {39, 19}};
    const QList<QPoint> rounded{{0, 0},  {1, 0},  {0, 1},  {0, 19},  {1, 19},  {0, 18},
                                {38, 0}, {39, 0}, {39, 1}, {38, 19}, {39, 19}, {39, 18}};
    QTest::newRow("16-bit") << 1 << corners;
    QTest::newRow("KDE 2") << 14 << corners;
    QTest::newRow("Java metal") << 5 << QList<QPoint>{{0, 19}, {39, 0}};
    QTest::newRow("Windows XP") << 3 << rounded;
    QTest::newRow("Mac") << 4 << rounded;
    QTest::newRow("32-bit") << 2 << QList<QPoint>{};
    QTest::newRow("Office XP") << 9 << QList<QPoint>{};
}

void tst_corvel_looks::windowShapes() {
    QFETCH(int, type);
    QFETCH(QList<QPoint>, cut);
    ButtonWindow w;
    w.button->SetButtonType(type);
    const QRegion shape = w.button->Shape();
    QCOMPARE(Area(shape), 40 * 20 - cut.size());
    for (const QPoint& p : cut) {
        QVERIFY(!shape.contains(p));
    }
    QCOMPARE(w.button->mask(), shape);
}

void tst_corvel_looks::picturePlacement_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("relation");
    QTest::newRow("left") << 0 << "Go"
                          << "left";
    QTest::newRow("right") << 1 << "Go"
                           << "right";
    QTest::newRow("top") << 2 << "Go"
                         << "top";
    QTest::newRow("bottom") << 3 << "Go"
                            << "bottom";
    QTest::newRow("background") << 4 << "Go"
                                << "centre";
    QTest::newRow("left, empty caption") << 0 << ""
                                         << "centre";
    QTest::newRow("left, blank caption") << 0 << "   "
                                         << "centre";
}

void tst_corvel_looks::picturePlacement() {
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(QString, relation);
    ButtonWindow w(nullptr, QSize(120, 64));
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::red);
    w.button->SetPictureNormal(picture);
    w.button->SetCaption(caption);
    w.button->SetPicturePosition(position);
    const QRect pic = w.button->PictureRect();
    const QRect text = w.button->TextRect();
    QCOMPARE(pic.size(), QSize(16, 12));
    if (relation == "left") {
        QCOMPARE(pic.x() + 16 + 4, text.left());
        QCOMPARE(pic.y(), (64 - 12) / 2);
    } else if (relation == "right") {
        QCOMPARE(pic.x(), text.left() + text.width() + 4);
    } else if (relation == "top") {
        QCOMPARE(pic.y() + 12 + 2, text.top());
        QCOMPARE(pic.x(), (120 - 16) / 2);
    } else if (relation == "bottom") {
        QCOMPARE(pic.y(), text.top() + text.height() + 2);
    } else {
        QCOMPARE(pic.topLeft(), QPoint((120 - 16) / 2, (64 - 12) / 2));
    }
    // The picture is painted where it was placed.
    QCOMPARE(w.button->Surface().pixel(pic.x() + 8, pic.y() + 6), qRgb(255, 0, 0));
}

void tst_corvel_looks::zeroHeightPaintsNothing() {
    QWidget window;
    window.resize(80, 40);
    auto* button = new Corvel(&window);
    button->setGeometry(0, 0, 50, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(button->Surface().isNull());
    button->SetCaption("Still nothing");
    QVERIFY(button->Surface().isNull());
}

void tst_corvel_looks::focusRectangleOnlyWhereTheLookHasOne() {
    TestHost host;
    for (const bool isDefault : {false, true}) {
        host.isDefault = isDefault;
        ButtonWindow w(&host);
        w.button->SetCaption(QString());
        w.button->SetColorScheme(Corvel::ForceStandard);
        w.window.activateWindow();
        w.button->setFocus();
        QTRY_VERIFY(w.button->hasFocus());
        // The dotted rectangle lies on the content rectangle, inset 4 for this type.
        const bool dotted = PixelAt(*w.button, 4, 4) != G(192);
        QCOMPARE(dotted, isDefault);
    }
}

void tst_corvel_looks::checkBoxBehaviourHoldsTheDownLook() {
    ButtonWindow w;
    w.button->SetCaption(QString());
    w.button->SetColorScheme(Corvel::ForceStandard);
    w.button->SetValue(true);
    QCOMPARE(PixelAt(*w.button, 0, 5), G(255)); // up: no check behaviour yet
    w.button->SetCheckBoxBehaviour(true);
    QCOMPARE(PixelAt(*w.button, 0, 5), G(0)); // down while Value is True
    w.button->SetValue(false);
    QCOMPARE(PixelAt(*w.button, 0, 5), G(255));
    w.button->SetValue(true);
    w.button->SetCheckBoxBehaviour(false);
    QCOMPARE(PixelAt(*w.button, 0, 5), G(255));
}

void tst_corvel_looks::qtEnabledStateIsTheProperty() {
    ButtonWindow w;
    w.button->SetCaption(QString());
    w.button->SetColorScheme(Corvel::Custom);
    w.button->SetButtonType(Corvel::Mac);
    const CorvelColor up = PixelAt(*w.button, 1, 5);
    w.button->setEnabled(false);
    QVERIFY(!w.button->Enabled());
    w.button->setEnabled(true);
    QVERIFY(w.button->Enabled());
    // A disabled parent leaves the property and the look alone.
    w.window.setEnabled(false);
    QVERIFY(w.button->Enabled());
    QCOMPARE(PixelAt(*w.button, 1, 5), up);
    w.window.setEnabled(true);
}

void tst_corvel_looks::disableRefreshStopsPaintingUntilRefresh() {
    ButtonWindow w;
    w.button->SetCaption(QString());
    w.button->SetColorScheme(Corvel::ForceStandard);
    w.button->DisableRefresh();
    w.button->SetButtonType(Corvel::SimpleFlat);
    w.button->SetColorScheme(Corvel::Custom);
    w.button->SetBackColor(RGB(0, 0, 200));
    QCOMPARE(PixelAt(*w.button, 20, 10), G(192));
    w.button->Refresh();
    QCOMPARE(PixelAt(*w.button, 20, 10), RGB(0, 0, 200));
}

QTEST_MAIN(tst_corvel_looks)
#include "tst_corvel_looks.moc"
