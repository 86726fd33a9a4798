// Colour arithmetic and the palette of each colour scheme.

#include "ColorMath.h"
#include "CorvelTestSupport.h"

#include <QApplication>
#include <QTest>

using namespace corvel;

class tst_corvel_colors : public QObject {
    Q_OBJECT
private slots:
    void shiftColor_data();
    void shiftColor();
    void lightenColor();
    void roundsHalvesToEven();
    void systemColorsComeFromTheDesktopPalette();
    void paletteOfEachScheme_data();
    void paletteOfEachScheme();
    void customHoverUsesBackOverAsFace();
};

void tst_corvel_colors::shiftColor_data() {
    QTest::addColumn<quint32>("color");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("scaleBlue");
    QTest::addColumn<bool>("soft");
    QTest::addColumn<quint32>("expected");
    // Each channel is clamped to 0..255 after the shift: 250 + 10 ends at 255 and 5 − 10 at 0.
    QTest::newRow("clamps at white")
        << RGB(250, 250, 250) << 10 << false << false << RGB(255, 255, 255);
    QTest::newRow("clamps at black") << RGB(5, 5, 5) << -10 << false << false << RGB(0, 0, 0);
    // Soft halves the amount with truncation toward zero: −41 / 2 = −20, so 100 becomes 80.
    QTest::newRow("soft halves toward zero")
        << RGB(100, 100, 100) << -41 << false << true << RGB(80, 80, 80);
    // Scale blue moves blue by blue·amount/192: 96·48/192 = 24 gives 120, while red and green take
    // the full 48.
    QTest::newRow("scale blue") << RGB(10, 20, 96) << 48 << true << false << RGB(58, 68, 120);
    QTest::newRow("plain blue") << RGB(10, 20, 96) << 48 << false << false << RGB(58, 68, 144);
    // 100·(−25)/192 = −13.02 truncates toward zero to −13, so blue ends at 87.
    QTest::newRow("scale blue truncates toward zero")
        << RGB(0, 0, 100) << -25 << true << false << RGB(0, 0, 87);
    QTest::newRow("zero leaves it") << RGB(1, 2, 3) << 0 << false << false << RGB(1, 2, 3);
}

void tst_corvel_colors::shiftColor() {
    QFETCH(quint32, color);
    QFETCH(int, amount);
    QFETCH(bool, scaleBlue);
    QFETCH(bool, soft);
    QFETCH(quint32, expected);
    QCOMPARE(ShiftColor(color, amount, scaleBlue, soft), expected);
}

// Each channel x becomes x·(255 − a)/255 + a in integer maths: blue 128 gives 128·127/255 = 63,
// plus 128 is 191; white stays white.
void tst_corvel_colors::lightenColor() {
    QCOMPARE(LightenColor(RGB(0, 0, 0), 176), RGB(176, 176, 176));
    QCOMPARE(LightenColor(RGB(0, 0, 128), 128), RGB(128, 128, 191));
    QCOMPARE(LightenColor(RGB(255, 255, 255), 200), RGB(255, 255, 255));
}

// Exact halves go to the even neighbour for both signs; −2.6 is no tie and rounds to the nearest,
// −3.
void tst_corvel_colors::roundsHalvesToEven() {
    QCOMPARE(RoundHalfEven(2.5), 2);
    QCOMPARE(RoundHalfEven(3.5), 4);
    QCOMPARE(RoundHalfEven(-2.5), -2);
    QCOMPARE(RoundHalfEven(-2.6), -3);
}

// Each palette role gets a distinct colour, so each system colour index can be matched to the one
// role it reads.
void tst_corvel_colors::systemColorsComeFromTheDesktopPalette() {
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::ButtonText, QColor(4, 5, 6));
    p.setColor(QPalette::Dark, QColor(7, 8, 9));
    p.setColor(QPalette::Light, QColor(10, 11, 12));
    p.setColor(QPalette::Midlight, QColor(13, 14, 15));
    p.setColor(QPalette::Shadow, QColor(16, 17, 18));
    p.setColor(QPalette::Highlight, QColor(19, 20, 21));
    QApplication::setPalette(p);
    // The system colour is read from the application palette as it stands at the call, so the
    // colours just set come back.
    QCOMPARE(TranslateColor(SystemColor(15)), RGB(1, 2, 3));
    QCOMPARE(TranslateColor(SystemColor(18)), RGB(4, 5, 6));
    QCOMPARE(TranslateColor(SystemColor(16)), RGB(7, 8, 9));
    QCOMPARE(TranslateColor(SystemColor(20)), RGB(10, 11, 12));
    QCOMPARE(TranslateColor(SystemColor(22)), RGB(13, 14, 15));
    QCOMPARE(TranslateColor(SystemColor(21)), RGB(16, 17, 18));
    QCOMPARE(TranslateColor(SystemColor(13)), RGB(19, 20, 21));
    // A plain RGB value passes through TranslateColor unchanged.
    QCOMPARE(TranslateColor(RGB(40, 50, 60)), RGB(40, 50, 60));
    // The saved palette is put back so the tests that follow see the desktop's colours.
    QApplication::setPalette(saved);
}

void tst_corvel_colors::paletteOfEachScheme_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QList<quint32>>("expected"); // face, light, highlight, shadow, dark,
                                                  // text, text over, accent, accent light
    const quint32 face = RGB(100, 120, 140);
    // Force Standard yields fixed greys and accents whatever the desktop palette or back colour
    // is.
    QTest::newRow("force standard") << 3 << QList<quint32>{RGB(192, 192, 192),
                                                           RGB(223, 223, 223),
                                                           RGB(255, 255, 255),
                                                           RGB(128, 128, 128),
                                                           0,
                                                           0,
                                                           0,
                                                           RGB(0, 0, 128),
                                                           RGB(173, 173, 209)};
    // Custom derives the edges from the back colour, light +31, highlight +47 and shadow −64 per
    // channel; text and text over come from ForeColor and ForeOver, and accent light equals the
    // face.
    QTest::newRow("custom")
        << 2
        << QList<quint32>{face,         RGB(131, 151, 171), RGB(147, 167, 187), RGB(36, 56, 76),
                          RGB(0, 0, 0), RGB(1, 1, 1),       RGB(2, 2, 2),       RGB(0, 0, 12),
                          face};
    // Use Windows reads the desktop roles Button, Midlight, Light, Dark, Shadow, ButtonText (for
    // both texts) and Highlight; accent light 176 grey matches LightenColor(RGB(0,0,0), 176) from
    // the lightenColor test.
    QTest::newRow("use windows") << 1 << QList<quint32>{RGB(200, 200, 200), RGB(220, 220, 220),
                                                        RGB(250, 250, 250), RGB(120, 120, 120),
                                                        RGB(10, 10, 10),    RGB(3, 3, 3),
                                                        RGB(3, 3, 3),       RGB(0, 0, 0),
                                                        RGB(176, 176, 176)};
    // A scheme number outside the known ones gives the same palette as Use Windows.
    QTest::newRow("out of range reads as use windows")
        << 7 << QList<quint32>{RGB(200, 200, 200), RGB(220, 220, 220), RGB(250, 250, 250),
                               RGB(120, 120, 120), RGB(10, 10, 10),    RGB(3, 3, 3),
                               RGB(3, 3, 3),       RGB(0, 0, 0),       RGB(176, 176, 176)};
    // Use Container takes face and text from the parent's Window and WindowText and derives edges
    // as Custom does, so shadow 60 − 64 clamps to 0; the accents still come from the desktop.
    QTest::newRow("use container")
        << 4 << QList<quint32>{RGB(60, 70, 80), RGB(91, 101, 111), RGB(107, 117, 127),
                               RGB(0, 6, 16),   RGB(0, 0, 0),      RGB(9, 9, 9),
                               RGB(9, 9, 9),    RGB(0, 0, 0),      RGB(176, 176, 176)};
}

void tst_corvel_colors::paletteOfEachScheme() {
    QFETCH(int, scheme);
    QFETCH(QList<quint32>, expected);
    const QPalette saved = QApplication::palette();
    QPalette desktop = saved;
    desktop.setColor(QPalette::Button, QColor(200, 200, 200));
    desktop.setColor(QPalette::ButtonText, QColor(3, 3, 3));
    desktop.setColor(QPalette::Dark, QColor(120, 120, 120));
    desktop.setColor(QPalette::Midlight, QColor(220, 220, 220));
    desktop.setColor(QPalette::Light, QColor(250, 250, 250));
    desktop.setColor(QPalette::Shadow, QColor(10, 10, 10));
    desktop.setColor(QPalette::Highlight, QColor(0, 0, 0));
    QApplication::setPalette(desktop);
    {
        // The block ends the button window's life before the desktop palette is put back.
        ButtonWindow w;
        QPalette container = w.window.palette();
        container.setColor(QPalette::Window, QColor(60, 70, 80));
        container.setColor(QPalette::WindowText, QColor(9, 9, 9));
        w.window.setPalette(container);
        w.button->SetBackColor(RGB(100, 120, 140));
        w.button->SetForeColor(RGB(1, 1, 1));
        w.button->SetForeOver(RGB(2, 2, 2));
        w.button->SetColorScheme(scheme);
        const CorvelPalette p = w.button->Palette();
        const QList<quint32> actual{p.FaceColor,     p.LightColor,      p.HighlightColor,
                                    p.ShadowColor,   p.DarkShadowColor, p.TextColor,
                                    p.TextOverColor, p.AccentColor,     p.AccentLightColor};
        QCOMPARE(actual, expected);
        // In every row here the mask colour is the same grey and the tint is the face shifted by
        // 48.
        QCOMPARE(p.MaskRGB, RGB(192, 192, 192));
        QCOMPARE(p.TintColor, ShiftColor(p.FaceColor, 48, false, false));
    }
    QApplication::setPalette(saved);
}

// In the Office XP look with the Custom scheme, hovering paints the face in BackOver, and the
// palette's face goes back to BackColor afterwards.
void tst_corvel_colors::customHoverUsesBackOverAsFace() {
    ButtonWindow w(nullptr, QSize(40, 20));
    w.button->SetCaption(QString());
    w.button->SetButtonType(Corvel::OfficeXP);
    w.button->SetColorScheme(Corvel::Custom);
    w.button->SetBackColor(RGB(200, 0, 0));
    w.button->SetBackOver(RGB(0, 200, 0));
    QCOMPARE(PixelAt(*w.button, 5, 5), RGB(200, 0, 0));
    w.MoveMouseOver();
    QVERIFY(w.button->IsOver());
    QCOMPARE(PixelAt(*w.button, 5, 5), RGB(0, 200, 0));
    // The palette is put back after the hover look.
    QCOMPARE(w.button->Palette().FaceColor, RGB(200, 0, 0));
}

QTEST_MAIN(tst_corvel_colors)
#include "tst_corvel_colors.moc"
