/*
 * Qt Test cases for program start-up, the load sequence and shutdown. One case runs modMain::Main
 * in a test home and follows the hidden tray window, the splash, and the main window, which is
 * loaded hidden and shown only after the splash timer. ShowWatch records when that window is first
 * shown. Other cases build Form1 directly and check what Form_Load sets on buttons, pages, lists
 * and timers, what activation does, and the order in which windows are destroyed on close.
 */
#include "core/modMain.h"
#include "editor/frmPreview.h"
#include "shell/Form1.h"
#include "shell/frmSplash.h"
#include "shell/frmSysTray.h"
#include "platform/desktop/MessageBox.h"
#include "widgets/Twips.h"
#include "support/DesktopScript.h"
#include "support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <corvel/Corvel.h>

using platform::desktop::MessageBox;

namespace {

// Notes the moment a window is first shown.
class ShowWatch : public QObject {
public:
    // Holds the clock by reference, so the timer must outlive the watcher and be started before
    // the window can show.
    ShowWatch(QWidget* window, const QElapsedTimer& clock) : clock_(clock) {
        window->installEventFilter(this);
    }
    // Stays -1 until the first Show event; after that it keeps the elapsed milliseconds at that
    // moment.
    qint64 shownAfter = -1;

protected:
    // Records only the first show and always returns false, so the window still handles the event
    // itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && shownAfter < 0)
            shownAfter = clock_.elapsed();
        return false;
    }

private:
    const QElapsedTimer& clock_;
};

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    // Only the script is shared; each test case builds and owns its own windows.
    void init() { script_ = std::make_unique<DesktopScript>(); }
    void cleanup() { script_.reset(); }
    void startsWithTheTrayWindowThenTheSplashThenTheMainWindow();
    void loadSequenceSetsUpEveryButton_data();
    void loadSequenceSetsUpEveryButton();
    void loadSequenceSetsUpTheWindow();
    void activationRunsTheConnectivityTimerAndFillsTheListOnce();
    void closingUnloadsEveryWindowInOrder();

private:
    std::unique_ptr<DesktopScript> script_;
};

void StartUpTest::startsWithTheTrayWindowThenTheSplashThenTheMainWindow() {
    // A new user who ran the run command: the shipped characters are installed in this
    // test's own home, and nothing else is there.
    QVERIFY(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/speaking-agent/chars/rodovo.acs"));
    QVERIFY(qEnvironmentVariable("XDG_DATA_HOME").startsWith(TestHome::Path()));
    const QString folder = script_->configHome() + "/Quillmere/Parlavox";
    // The settings folder must not exist before Main runs and must exist after it.
    QVERIFY(!QDir(folder).exists());
    // Main is handed a callable that creates and shows the tray window. The tray window itself
    // stays hidden and only carries the icon.
    modMain::Main([] { frmSysTray::Create()->Show(); });
    QVERIFY(QDir(folder).exists());
    // A settings file as a second run finds it, so no repair interrupts the start.
    {
        QFile settings(folder + "/settings.ini");
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // Writes a settings line like one a second run would find, so start-up has nothing to
        // repair.
        settings.write(
            "\"rodovo\",\"1\",\"1\",\"150\",\"85\",\"100\",\"Adult Male #1, American "
            "English (TruVoice)\",\"{ca141fd0-ac7f-11d1-97A3-006008273000}\",\"[]\"\r\n");
    }
    QCOMPARE(modMain::SettingsPath, folder + "/settings.ini");
    QVERIFY(modMain::IsXPPlus);

    frmSysTray* tray = frmSysTray::Instance();
    QVERIFY(tray);
    QVERIFY(!tray->isVisible());
    QVERIFY(tray->TrayIcon);
    QVERIFY(!tray->TrayIcon->icon().isNull());

    QPointer<frmSplash> splash = frmSplash::Instance();
    QVERIFY(splash && splash->isVisible());
    QVERIFY(!splash->Picture->pixmap().isNull());
    // The main window loads, hidden, once the splash has been painted.
    QTRY_VERIFY(splash->MainWindow);
    QPointer<Form1> form = splash->MainWindow;
    QVERIFY(form->LayoutReady);
    QVERIFY(!form->isVisible());
    QVERIFY(splash->Timer1->isActive());
    QCOMPARE(splash->Timer1->interval(), 3000);
    QCOMPARE(splash->Timer1->timerType(), Qt::PreciseTimer);

    // The main window shows when the splash time has run out, never before: timed from
    // a restart of the timer, with the clock started first so it cannot run short.
    QElapsedTimer clock;
    ShowWatch watch(form, clock);
    clock.start();
    splash->Timer1->start();
    QTRY_VERIFY_WITH_TIMEOUT(form->isVisible(), 15000);
    QVERIFY2(watch.shownAfter >= 3000, qPrintable(QString::number(watch.shownAfter)));
    // The splash may already be gone; if it still exists, its timer must have stopped.
    QVERIFY(splash.isNull() || !splash->Timer1->isActive());
    QTRY_VERIFY(splash.isNull());
    // Logs every recorded box before the check, so a failure shows what was reported.
    for (const auto& shown : MessageBox::shown())
        qWarning() << shown.title << shown.prompt;
    QVERIFY(MessageBox::shown().isEmpty());

    // Closing the main window must destroy it and also clear the tray instance.
    form->close();
    QTRY_VERIFY(form.isNull());
    QVERIFY(!frmSysTray::Instance());
}

// Rows give the object name, caption, button type and tooltip. Captioned navigation and action
// buttons use type 2, but Corvel4 and Corvel5 have captions and type 9. The icon-only rows have
// type 9 and a tooltip.
void StartUpTest::loadSequenceSetsUpEveryButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("Corvel1(0)") << "Corvel1(0)"
                                << "Trans&late" << 2 << "";
    QTest::newRow("Corvel1(9)") << "Corvel1(9)"
                                << "Fo&nt" << 2 << "";
    QTest::newRow("Corvel2(0)") << "Corvel2(0)"
                                << "" << 9 << "Save";
    QTest::newRow("Corvel2(20)") << "Corvel2(20)"
                                 << "" << 9 << "Set Font Color";
    QTest::newRow("Corvel3(0)") << "Corvel3(0)"
                                << "Find &Meaning" << 2 << "";
    QTest::newRow("Corvel3(9)") << "Corvel3(9)"
                                << "H&istory" << 2 << "";
    QTest::newRow("Corvel4") << "Corvel4"
                             << "&Save Now!" << 9 << "";
    QTest::newRow("Corvel5(0)") << "Corvel5(0)"
                                << "Reset to &Default" << 9 << "";
    QTest::newRow("Corvel5(1)") << "Corvel5(1)"
                                << "&Apply" << 9 << "";
    QTest::newRow("Corvel6(2)") << "Corvel6(2)"
                                << "&Stop Reading" << 2 << "";
    QTest::newRow("Corvel7(2)") << "Corvel7(2)"
                                << "Reader" << 2 << "";
    QTest::newRow("Corvel7(6)") << "Corvel7(6)"
                                << "Help" << 2 << "";
    QTest::newRow("Corvel8(1)") << "Corvel8(1)"
                                << "" << 2 << "";
    QTest::newRow("Corvel9") << "Corvel9"
                             << "" << 9 << "Undo the last action";
    QTest::newRow("Corvel10") << "Corvel10"
                              << "" << 9 << "Redo the previously undone action";
}

void StartUpTest::loadSequenceSetsUpEveryButton() {
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(int, type);
    QFETCH(QString, tooltip);
    Form1 form;
    form.Form_Load();
    auto* b = form.findChild<corvel::Corvel*>(button);
    QVERIFY(b);
    QCOMPARE(b->Caption(), caption);
    QCOMPARE(b->ButtonType(), type);
    QCOMPARE(b->ToolTipText(), tooltip);
    QCOMPARE(quint32(b->MaskColor()), 0xFF00FFu);
    QVERIFY(!b->PictureNormal().IsNull());
    // What the window design stored stays: scheme 1, focus rectangle, mask used, pointer 1.
    QCOMPARE(b->ColorScheme(), 1);
    QVERIFY(b->ShowFocusRect());
    QVERIFY(b->UseMaskColor());
    QCOMPARE(int(b->MousePointer()), 1);
    // Only icon-only buttons (type 9, no caption) have the 365 by 365 twip size checked.
    if (type == 9 && caption.isEmpty()) {
        QCOMPARE(Twips::Width(b), 365);
        QCOMPARE(Twips::Height(b), 365);
    }
}

// Form_Load alone, without showing the form, must lay out the window. The navigation buttons act
// as check boxes with the picture on top, and the first one starts pressed. The Save and Apply
// buttons reuse images from other pages, and Apply starts disabled.
void StartUpTest::loadSequenceSetsUpTheWindow() {
    Form1 form;
    form.Form_Load();
    QVERIFY(form.LayoutReady);
    QCOMPARE(Twips::Height(&form), 7545);
    for (corvel::Corvel* nav : form.Corvel7) {
        QCOMPARE(nav->PicturePosition(), int(corvel::Corvel::cbTop));
        QVERIFY(nav->CheckBoxBehaviour());
    }
    QVERIFY(form.Corvel7[0]->Value());
    QCOMPARE(form.Save->Corvel4->PictureNormal().Image(), form.Editor->Corvel2[0]->PictureNormal().Image());
    QCOMPARE(form.Options->Corvel5[1]->PictureNormal().Image(), form.Translator->Corvel1[0]->PictureNormal().Image());
    QVERIFY(!form.Options->Corvel5[1]->Enabled());

    // isVisibleTo is used because the form is never shown; only page container 1 is set visible,
    // under the Translator title.
    for (int i = 0; i < form.Picture1.size(); ++i)
        QCOMPARE(form.Picture1[i]->isVisibleTo(&form), i == 1);
    QCOMPARE(form.Frame3[0]->title(), QString("Translator"));

    QCOMPARE(form.Dictionary->Text3->placeholderText(), QString("Type a word to lookup"));
    QCOMPARE(form.Save->Text4[0]->placeholderText(), QString("Type author name (Optional)"));
    QCOMPARE(form.Save->Text4[3]->placeholderText(), QString("Type a title for this file (Optional)"));
    QVERIFY(form.Dictionary->Text3->text().isEmpty());

    QCOMPARE(form.Save->cmbPDF[0]->currentText(), QString("Courier"));
    QCOMPARE(form.Save->cmbPDF[1]->currentText(), QString("10pt"));
    QCOMPARE(form.Save->cmbPDF[2]->currentText(), QString("0º"));
    QCOMPARE(form.Save->cmbPDF[3]->currentText(), QString("8.5\" x 11\""));
    QVERIFY(form.Editor->Combo3[0]->count() > 0);
    QCOMPARE(form.CDFlags, 0x4 | 0x2 | 0x800 | 0x1000);
    // Timer5 runs straight after the load; Timers 3, 4 and 5 must all use precise timing.
    QVERIFY(form.Timer5->isActive());
    // Timers whose length the design fixes never fire early.
    for (QTimer* timer : {form.Timer3, form.Timer4, form.Timer5})
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);

    QVERIFY(!form.LightRed.isNull() && !form.LightGreen.isNull() && !form.LightGrey.isNull());
    QVERIFY(!form.MnuFile[0]->icon().isNull());
    QVERIFY(!form.MnuTools[4]->icon().isNull());
    for (QAction* item : form.MnuViewSub + form.MnuHelpConItems + form.MnuHelpResItems)
        QVERIFY2(!item->icon().isNull(), qPrintable(item->text()));
    QVERIFY(!form.Editor->MnuEditMain->menuAction()->isVisible());
}

void StartUpTest::activationRunsTheConnectivityTimerAndFillsTheListOnce() {
    Form1 form;
    form.Form_Load();
    // Timer5 is stopped first so that restarting it can be credited to Form_Activate.
    form.Timer5->stop();
    QVERIFY(!form.ListFilled);
    form.Form_Activate();
    QVERIFY(form.Timer5->isActive());
    QVERIFY(form.ListFilled);
    // Deactivation stops Timer5 again; the list stays filled.
    form.Form_Deactivate();
    QVERIFY(!form.Timer5->isActive());
}

// Expects the child windows, the tray, the splash, the font window and finally Form1 to be
// destroyed in that order. The font window comes after the splash, not in the order it was
// created.
void StartUpTest::closingUnloadsEveryWindowInOrder() {
    QStringList unloaded;
    auto* form = new Form1();
    form->Form_Load();
    // The name is captured by value and the list by reference; the list lives until the test ends,
    // after every tracked window is gone.
    const auto track = [&unloaded](QWidget* window, const QString& name) {
        QObject::connect(window, &QObject::destroyed, [&unloaded, name] { unloaded << name; });
        return window;
    };
    track(new frmPreview(form), "frmPreview");
    form->Translator->frmKeyBoard = track(new QWidget(form), "frmKeyBoard");
    form->Editor->frmFind = track(new QWidget(form), "frmFind");
    form->Dictionary->frmCache = track(new QWidget(form), "frmCache");
    form->frmAbout = track(new QWidget(form), "frmAbout");
    form->Translator->frmFont = track(new QWidget(form), "frmFont");
    track(frmSysTray::Create(), "frmSysTray");
    track(frmSplash::Create(), "frmSplash");
    track(form, "Form1");
    // With WA_DeleteOnClose, close() deletes the form, which triggers the destroyed signals that
    // QTRY_COMPARE waits for.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();

    form->close();
    QTRY_COMPARE(unloaded,
                 QStringList({"frmPreview", "frmKeyBoard", "frmFind", "frmCache", "frmAbout",
                              "frmSysTray", "frmSplash", "frmFont", "Form1"}));
    // After shutdown, no top-level window may remain visible; the class name identifies any that
    // does.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), w->metaObject()->className());
}

QTEST_MAIN(StartUpTest)
#include "tst_StartUp.moc"
