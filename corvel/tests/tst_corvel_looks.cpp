// What each button type paints in each state, its window shape and the caption layout.

#include "CorvelTestSupport.h"

#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace corvel;

namespace {

constexpr CorvelColor G(int n) {
    return RGB(n, n, n);
}

// The looks' colour shift: red and green move by `amount`, and so does blue, or, with
// scaleBlue, blue moves by blue * amount / 192; each stays within 0 to 255.
CorvelColor Shift(CorvelColor color, int amount, bool scaleBlue = false) {
    const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    const int blue = BlueOf(color);
    return RGB(clamp(RedOf(color) + amount), clamp(GreenOf(color) + amount),
               clamp(blue + (scaleBlue ? blue * amount / 192 : amount)));
}

// Each component x becomes x * (255 - a) / 255 + a.
CorvelColor Lighten(CorvelColor color, int a) {
    const auto mix = [a](int x) { return std::min(255, x * (255 - a) / 255 + a); };
    return RGB(mix(RedOf(color)), mix(GreenOf(color)), mix(BlueOf(color)));
}

// The shift of row `row` in a gradient of `steps` over `height` rows, rounded half to even.
int Gradient(int steps, int height, int row) {
    return static_cast<int>(std::nearbyint(double(steps) / height * row));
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
    // A 40 x 20 button without caption in the "Force Standard" palette. Each probe names the
    // colour the look draws there: a palette entry, a fixed colour of the look, or a shift of
    // an entry.
    const CorvelColor Face = G(192), Light = G(223), Highlight = G(255), Shadow = G(128),
                      DarkShadow = G(0), Accent = RGB(0, 0, 128), AccentLight = RGB(173, 173, 209);
    const CorvelColor XpTint = Shift(Face, 48, true); // the "Windows XP" type's tint
    const CorvelColor XpFrame = RGB(0, 60, 115), XpCorner = RGB(16, 77, 123);
    const CorvelColor Bevel6 = Shift(Light, 8); // the "Netscape 6" light edge
    const int H = 20;
    auto row = [](int type, const char* state, QList<Probe> probes) {
        QTest::addRow("type %d %s", type, state) << type << QString::fromLatin1(state) << probes;
    };
    // 1: a double bevel one pixel in (columns 1, 2 and 38, 37) in a dark frame.
    row(1, "up",
        {{0, 5, DarkShadow},
         {1, 5, Highlight},
         {38, 5, Shadow},
         {2, 5, Highlight},
         {37, 5, Shadow}});
    row(1, "over", {{0, 5, DarkShadow}, {1, 5, Highlight}, {38, 5, Shadow}});
    row(1, "down", {{0, 5, DarkShadow}, {1, 5, Shadow}, {38, 5, Highlight}});
    row(1, "disabled", {{0, 5, DarkShadow}, {1, 5, Highlight}, {38, 5, Shadow}});
    // 2: a double bevel on the edge.
    row(2, "up", {{0, 5, Highlight}, {39, 5, DarkShadow}, {1, 5, Light}, {38, 5, Shadow}});
    row(2, "over", {{0, 5, Highlight}, {39, 5, DarkShadow}});
    row(2, "down", {{0, 5, DarkShadow}, {39, 5, Highlight}, {1, 5, Shadow}, {38, 5, Light}});
    row(2, "disabled", {{0, 5, Highlight}, {39, 5, DarkShadow}});
    // 3: a gradient of the tint, its fixed frame and corners, edges shifted from the tint.
    row(3, "up",
        {{0, 5, XpFrame},
         {1, 1, XpCorner},
         {38, 5, Shift(XpTint, -36, true)},
         {20, 10, Shift(XpTint, Gradient(-25, H, 10), true)}});
    row(3, "over", {{0, 5, XpFrame}, {1, 5, RGB(255, 178, 49)}, {20, 1, RGB(255, 243, 206)}});
    const CorvelColor xpDown = Shift(XpTint, -32, true);
    row(3, "down", {{0, 5, XpFrame}, {37, 5, XpTint}, {1, 5, Shift(xpDown, -32, true)}});
    row(3, "disabled",
        {{0, 5, Shift(XpTint, -84, true)},
         {1, 1, Shift(XpTint, -72, true)},
         {20, 10, Shift(XpTint, -24, true)}});
    // 4: a light face with drawn edges; down, darker frames inside each other.
    row(4, "up",
        {{0, 5, DarkShadow}, {2, 5, Highlight}, {38, 5, Shadow}, {37, 5, Face}, {20, 10, Light}});
    row(4, "over", {{0, 5, DarkShadow}, {2, 5, Highlight}, {20, 10, Light}});
    row(4, "down",
        {{1, 5, Shift(Shadow, -64)},
         {2, 5, Shift(Shadow, -32)},
         {20, 10, Shift(Shadow, -16)},
         {37, 5, Shadow},
         {38, 5, Shift(Shadow, -16)}});
    row(4, "disabled", {{0, 5, DarkShadow}, {2, 5, Highlight}, {20, 10, Light}});
    // 5: a lighter face, a highlight frame one pixel in, a dark frame one pixel short.
    row(5, "up",
        {{20, 10, Shift(Face, 12)},
         {1, 5, Highlight},
         {39, 5, Highlight},
         {0, 5, Shift(Shadow, -26)},
         {38, 5, Shift(Shadow, -26)},
         {1, 18, Shift(Shadow, 26)}});
    row(5, "over", {{20, 10, Shift(Face, 12)}, {0, 5, Shift(Shadow, -26)}});
    row(5, "down", {{5, 5, Shift(Shadow, 16)}, {0, 5, Shift(Shadow, -26)}, {39, 5, Highlight}});
    row(5, "disabled", {{0, 5, Shadow}, {20, 10, Face}});
    // 6: a double bevel with a lighter light edge.
    row(6, "up", {{0, 5, Bevel6}, {39, 5, Shadow}, {1, 5, Bevel6}, {38, 5, Shadow}});
    row(6, "down", {{0, 5, Shadow}, {39, 5, Bevel6}});
    row(6, "disabled", {{0, 5, Bevel6}, {39, 5, Shadow}});
    // 7: a single bevel; 8: the same only under the mouse.
    row(7, "up", {{0, 5, Highlight}, {39, 5, Shadow}, {1, 5, Face}});
    row(7, "down", {{0, 5, Shadow}, {39, 5, Highlight}});
    row(7, "disabled", {{0, 5, Highlight}, {39, 5, Shadow}});
    row(8, "up", {{0, 5, Face}, {39, 5, Face}});
    row(8, "over", {{0, 5, Highlight}, {39, 5, Shadow}});
    row(8, "down", {{0, 5, Shadow}, {39, 5, Highlight}});
    row(8, "disabled", {{0, 5, Face}});
    // 9: flat; under the mouse an accent frame round the light accent, darker when down.
    row(9, "up", {{0, 5, Face}, {5, 5, Face}});
    row(9, "over", {{0, 5, Accent}, {5, 5, AccentLight}});
    row(9, "down", {{0, 5, Accent}, {5, 5, Lighten(Accent, 128)}});
    row(9, "disabled", {{0, 5, Face}, {5, 5, Face}});
    // 12: flat; under the mouse the double bevel of type 2.
    row(12, "up", {{0, 5, Face}, {39, 5, Face}});
    row(12, "over", {{0, 5, Highlight}, {39, 5, DarkShadow}, {1, 5, Light}, {38, 5, Shadow}});
    row(12, "down", {{0, 5, DarkShadow}, {39, 5, Highlight}, {1, 5, Shadow}, {38, 5, Light}});
    row(12, "disabled", {{0, 5, Face}});
    // 13: an oval whose pen shows the state.
    row(13, "up", {{20, 10, Face}, {20, 0, Face}});
    row(13, "over", {{20, 10, Face}, {20, 0, Shadow}});
    row(13, "down", {{20, 10, Shift(Face, -32)}, {20, 0, DarkShadow}});
    row(13, "disabled", {{20, 10, Face}, {20, 0, Face}});
    // 14: a gradient from the highlight in two frames; light under the mouse.
    row(14, "up",
        {{0, 5, Shift(Shadow, -50)},
         {1, 5, Shift(Face, -9)},
         {2, 5, Highlight},
         {20, 10, Shift(Highlight, Gradient(-58, H, 10))}});
    row(14, "over", {{0, 5, Shift(Shadow, -50)}, {20, 10, Light}});
    row(14, "down", {{0, 5, Shift(Shadow, -48)}, {20, 10, Shift(Face, -9)}, {38, 5, Highlight}});
    row(14, "disabled",
        {{0, 5, Shift(Shadow, -50)}, {20, 10, Shift(Highlight, Gradient(-58, H, 10))}});
    // Any other type draws nothing on the face.
    row(10, "up", {{0, 5, Face}, {20, 10, Face}});
    row(10, "down", {{0, 5, Face}, {20, 10, Face}});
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
