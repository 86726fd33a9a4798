// Properties of a new control, what their changes set off, access keys, accessibility
// and the About window.

#include "AboutWindowChecks.h"
#include "AccessKey.h"
#include "ColorMath.h"
#include "CorvelTestSupport.h"
#include "frmAbout.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace corvel;

class tst_corvel_properties : public QObject {
    Q_OBJECT
private slots:
    void newControl();
    void accessKeys_data();
    void accessKeys();
    void designTimeRules();
    void notifyNames();
    void handPointerAtRunTime();
    void fontConveniences();
    void screenReadersSeeAButton();
    void aboutWindow();
    void aboutContactsButton();
    void aboutLinksLightUpUnderTheMouse();
    void aboutLinksOpenMailAndTheWebSite();
    void aboutOpensModally();
};

// Builds a control under a parent that carries a 13-point font, with a host that has a display
// name. The caption must come from that name, the font name and size from the parent, and each
// over colour must start equal to its normal colour.
void tst_corvel_properties::newControl() {
    TestHost host;
    host.displayName = "Corvel7";
    QWidget parent;
    QFont font("DejaVu Serif", 13);
    parent.setFont(font);
    Corvel button(&parent, &host);
    QCOMPARE(button.Caption(), QStringLiteral("Corvel7"));
    QCOMPARE(button.ButtonType(), 2);
    QCOMPARE(button.ColorScheme(), 1);
    QCOMPARE(button.BackColor(), TranslateColor(SystemColor(15)));
    QCOMPARE(button.BackOver(), button.BackColor());
    QCOMPARE(button.ForeColor(), TranslateColor(SystemColor(18)));
    QCOMPARE(button.ForeOver(), button.ForeColor());
    QCOMPARE(button.MaskColor(), 0xC0C0C0u);
    QVERIFY(button.ShowFocusRect() && button.UseMaskColor() && button.Enabled());
    QCOMPARE(button.FontName(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(button.FontSize(), short(13));
    QCOMPARE(button.Version(), QStringLiteral("2.0.6"));
    // Construction with all its defaults must leave the host's notification list empty.
    QVERIFY(host.notified.isEmpty());
    QCOMPARE(Corvel::ButtonTypeName(3), QStringLiteral("Windows XP"));
    // An index with no name, such as 10, gives a null QString.
    QCOMPARE(Corvel::ButtonTypeName(10), QString());
    QCOMPARE(Corvel::ColorTypeName(4), QStringLiteral("Use Container"));
}

// Each row pairs a caption with the key expected from it. A doubled ampersand is a literal and
// marks nothing, and an ampersand with no letter after it marks nothing. The first marker found
// wins, so "&Tom & &Jerry" gives 't'.
void tst_corvel_properties::accessKeys_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QChar>("key");
    // The expected key is the lower-case form of the marked letter, so "&As" gives 'a'.
    QTest::newRow("plain") << "Save &As" << QChar('a');
    QTest::newRow("escaped only") << "&&Close" << QChar();
    // The "&&" pair is passed over as a literal, so the scan goes on to "&B" and yields 'b'.
    QTest::newRow("after one escaped pair") << "A && &B" << QChar('b');
    QTest::newRow("no marker") << "Fish && Chips" << QChar();
    QTest::newRow("trailing ampersand") << "Save &" << QChar();
    QTest::newRow("lone ampersand") << "&" << QChar();
    QTest::newRow("first marker wins") << "&Tom & &Jerry" << QChar('t');
    QTest::newRow("two escaped pairs") << "a && b && &c" << QChar();
}

// SetCaption must leave AccessKey() equal to what DeriveAccessKey gives for the same caption.
void tst_corvel_properties::accessKeys() {
    QFETCH(QString, caption);
    QFETCH(QChar, key);
    QCOMPARE(DeriveAccessKey(caption), key);
    Corvel button;
    button.SetCaption(caption);
    QCOMPARE(button.AccessKey(), key);
}

// Runs the same steps once in user mode and once at design time. At design time, setting BackColor
// or ForeColor also carries the colour into BackOver or ForeOver, and choosing JavaMetal sets
// FontBold. In user mode BackOver keeps its earlier value and FontBold stays off.
void tst_corvel_properties::designTimeRules() {
    TestHost host;
    for (const bool userMode : {true, false}) {
        host.userMode = userMode;
        Corvel button(nullptr, &host);
        const CorvelColor over = button.BackOver();
        button.SetBackColor(RGB(1, 2, 3));
        button.SetForeColor(RGB(4, 5, 6));
        QCOMPARE(button.BackOver(), userMode ? over : RGB(1, 2, 3));
        // In user mode this only requires ForeOver to differ from the new colour.
        QCOMPARE(button.ForeOver() == RGB(4, 5, 6), !userMode);
        button.SetButtonType(Corvel::JavaMetal);
        QCOMPARE(button.FontBold(), !userMode);
    }
}

// The host records each notified name in call order. Five notifying setters give exactly these
// five names, and SetFontBold, called among them, adds none.
void tst_corvel_properties::notifyNames() {
    TestHost host;
    Corvel button(nullptr, &host);
    QImage picture(4, 4, QImage::Format_RGB32);
    button.SetPictureOver(picture);
    button.SetPicturePosition(Corvel::cbTop);
    button.SetButtonType(Corvel::OfficeXP);
    button.SetValue(true);
    button.SetFontBold(true); // a convenience: no notification
    button.SetMouseIcon(CorvelPicture(picture));
    QCOMPARE(host.notified, (QStringList{"PICO", "PICPOS", "BTYPE", "VALUE", "MICON"}));
}

// Turning the hand pointer on replaces MousePointer 11 with 99 and a non-null MouseIcon, shown as
// a bitmap cursor. Turning it off gives pointer 1, no icon and an arrow cursor, not the earlier
// 11.
void tst_corvel_properties::handPointerAtRunTime() {
    Corvel button;
    button.SetMousePointer(11);
    button.SetHandPointer(true);
    QCOMPARE(button.MousePointer(), short(99));
    QVERIFY(!button.MouseIcon().IsNull());
    QCOMPARE(button.cursor().shape(), Qt::BitmapCursor);
    button.SetHandPointer(false);
    QCOMPARE(button.MousePointer(), short(1));
    QVERIFY(button.MouseIcon().IsNull());
    QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
}

// The font setters must both change Font() and lay the caption out again, which shows here as a
// wider TextRect for the same caption once the font is 20 points.
void tst_corvel_properties::fontConveniences() {
    ButtonWindow w(nullptr, QSize(200, 40));
    w.button->SetCaption("Wide caption");
    const int narrow = w.button->TextRect().width();
    w.button->SetFontSize(20);
    w.button->SetFontName("DejaVu Sans");
    QCOMPARE(w.button->Font().pointSize(), 20);
    QVERIFY(w.button->TextRect().width() > narrow); // laid out again
    w.button->SetFontItalic(true);
    w.button->SetFontUnderline(true);
    QVERIFY(w.button->Font().italic() && w.button->Font().underline());
}

// The accessible name is the caption with its markers taken out, so "Save &As && Close" reads
// "Save As & Close". The checkable state follows SetCheckBoxBehaviour, and checked follows Value.
void tst_corvel_properties::screenReadersSeeAButton() {
    ButtonWindow w;
    EventRecorder rec(w.button);
    w.button->SetCaption("Save &As && Close");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w.button);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Save As & Close"));
    QVERIFY(!face->state().checkable);
    w.button->SetCheckBoxBehaviour(true);
    w.button->SetValue(true);
    QVERIFY(face->state().checkable && face->state().checked);
    // The action interface is taken while the button is checkable and used after checkbox
    // behaviour is turned off. Its press action must still be listed and must raise exactly one
    // Click.
    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions);
    w.button->SetCheckBoxBehaviour(false);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(rec.events, QStringList{"Click"});

    // A picture-only button is named by its tooltip; a name given by the host wins.
    w.button->SetCaption("");
    w.button->SetToolTipText("Make selected text bold");
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Make selected text bold"));
    w.button->setAccessibleName("Bold");
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Bold"));
    // Once a name is set, the tooltip text is reported as the description instead.
    QCOMPARE(face->text(QAccessible::Description), QStringLiteral("Make selected text bold"));
}

namespace {

// The replaced hook appends each address the About window opens. ShownAbout clears the list, so
// each test sees only its own.
QStringList openedAddresses;

// The library's About window, shown, with the addresses it opens written down.
struct ShownAbout {
    ShownAbout() {
        openedAddresses.clear();
        // OpenAddress is a static hook on frmAbout. It is replaced before show(), so every address
        // the window opens lands in openedAddresses.
        frmAbout::OpenAddress = [](const QString& address) { openedAddresses << address; };
        about.show();
        // A constructor cannot fail a test, so the result is kept and each test checks it with
        // QVERIFY.
        exposed = QTest::qWaitForWindowExposed(&about);
    }
    frmAbout about;
    bool exposed = false;
};

} // namespace

void tst_corvel_properties::aboutWindow() {
    ShownAbout w;
    QVERIFY(w.exposed);
    QCOMPARE(w.about.windowTitle(), QStringLiteral("About Corvel"));
    QCOMPARE(w.about.Label1[4]->text(), QStringLiteral("Version 2.0.6"));
    QVERIFY(w.about.windowIcon().isNull()); // no title-bar icon
    // All five contacts are the maker's own, fixed in the library.
    for (QLabel* link : w.about.lblLink) {
        QVERIFY(!link->text().isEmpty());
        QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
    }
}

void tst_corvel_properties::aboutContactsButton() {
    ShownAbout w;
    QVERIFY(w.exposed);
    AboutWindowChecks::ContactsButtonSwitchesBackAndForth(w.about);
}

void tst_corvel_properties::aboutLinksLightUpUnderTheMouse() {
    ShownAbout w;
    QVERIFY(w.exposed);
    // The link checks run after Command1[2] has been clicked, in whatever state that click leaves
    // the window.
    w.about.Command1[2]->click();
    AboutWindowChecks::OnlyTheLinkUnderTheMouseIsRed(w.about, 1, 2);
}

void tst_corvel_properties::aboutLinksOpenMailAndTheWebSite() {
    ShownAbout w;
    QVERIFY(w.exposed);
    w.about.Command1[2]->click();
    AboutWindowChecks::LinksOpenMailAndTheWebSite(w.about, [] { return openedAddresses; });
}

// About() runs the window modally and returns only once it closes. The check is therefore queued
// on a zero-delay timer that fires inside that modal loop. It must find a frmAbout as the active
// modal widget and click Command1[0], which has to close the window for About() to return.
void tst_corvel_properties::aboutOpensModally() {
    Corvel button;
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        QVERIFY(about);
        wasModal = true;
        about->Command1[0]->click();
    });
    button.About();
    QVERIFY(wasModal);
}

QTEST_MAIN(tst_corvel_properties)
#include "tst_corvel_properties.moc"
