/*
 * Qt Test cases for how the program shows messages, reports failures, plays sounds, shows balloon
 * tips, checks the system version and opens help. Each test starts from a new DesktopScript, a
 * loaded Form1, an empty agent messenger and a cleared Err state. Results are read from the
 * records behind MessageBox::shown, Shell::opened and SoundPlayer::played. The data-driven cases
 * pair each _data function with QFETCH in the test of the same name, which runs once per row.
 */
#include "core/Err.h"
#include "core/ErrorTrap.h"
#include "core/clsWinVerMin.h"
#include "core/modMain.h"
#include "shell/Form1.h"
#include "platform/NumberedError.h"
#include "platform/desktop/BalloonTip.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/Shell.h"
#include "platform/desktop/SoundPlayer.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "support/DesktopScript.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace platform::desktop;

// Each private slot is a test case; QTest calls init before each one and cleanup after it.
class MessagesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showMsgFollowsAgentOn_data();
    void showMsgFollowsAgentOn();
    void showMsgLeavesTheStatusReady();
    void reportsOfFailures_data();
    void reportsOfFailures();
    void reportAndLeaveTrapsPassOverListedNumbers();
    void skipTrapGoesOnWithTheNextStep();
    void outOfMemoryInAnEventIsErrorSevenAndTheProgramGoesOn();
    void soundsPlayFromTheDataTreeAndMissingOnesAreSilent();
    void balloonTipPointsAtTheFieldAndClicks();
    void balloonTipsNeedAnNtFiveOneOrLaterSystem_data();
    void balloonTipsNeedAnNtFiveOneOrLaterSystem();
    void helpOpensItsPages();

private:
    // Owned per test case: created in init and released last in cleanup, after the form.
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;
};

void MessagesTest::init() {
    script_ = std::make_unique<DesktopScript>();
    form_ = std::make_unique<Form1>();
    form_->Form_Load();
    // An empty messenger stops an agent set by an earlier test from changing where ShowMsg sends
    // its text. Tests that need an agent install their own.
    modMain::SetAgentMessenger({});
    Err::Clear();
    // Records are cleared after Form_Load, so anything the load itself produced is not counted by
    // later checks.
    script_->clearRecords();
}

void MessagesTest::cleanup() {
    // Turns busy off before the form goes, in case a test left the wait cursor or the Busy status
    // in place.
    modMain::SetBusy(false);
    form_.reset();
    script_.reset();
}

// Rows name the agent-on value; "0" means a plain box, "1" means the presenter, and any other
// value means nothing is shown and the result is 0. Both showing rows expect 7. In the "0" row it
// comes from the scripted No answer. In the "1" row the presenter lambda gives it only for the
// exact prompt and code, and returns 1 otherwise.
void MessagesTest::showMsgFollowsAgentOn_data() {
    QTest::addColumn<QString>("agentOn");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("presented");
    QTest::addColumn<int>("result");
    QTest::newRow("agent off: plain box") << "0" << 1 << 0 << 7;
    QTest::newRow("agent on: the character's balloon") << "1" << 0 << 1 << 7;
    QTest::newRow("anything else: nothing, 0") << "2" << 0 << 0 << 0;
}

void MessagesTest::showMsgFollowsAgentOn() {
    QFETCH(QString, agentOn);
    QFETCH(int, boxes);
    QFETCH(int, presented);
    QFETCH(int, result);
    int presentations = 0;
    // The first callable reports whether the agent is on; the second presents the text and counts
    // how often it was asked.
    modMain::SetAgentMessenger({[agentOn] { return agentOn; },
                                [&presentations](const QString& prompt, int code, const QString&) {
                                    ++presentations;
                                    return short(prompt == "Go on?" && code == 68 ? 7 : 1);
                                }});
    // Scripted answer for the plain box; it is only used in the row that shows one.
    MessageBox::setNextAnswer(MsgResult::No);
    QCOMPARE(int(modMain::ShowMsg("Go on?", 68)), result);
    QCOMPARE(MessageBox::shown().size(), boxes);
    QCOMPARE(presentations, presented);
    // The title is checked only in the row where a box appeared.
    if (boxes)
        QCOMPARE(MessageBox::shown().first().title, QString("Parlavox"));
}

// SetBusy(true) puts Busy in panel 1 and sets a wait cursor. ShowMsg must leave Ready, the green
// light and no override cursor.
void MessagesTest::showMsgLeavesTheStatusReady() {
    modMain::SetBusy(true);
    QCOMPARE(form_->StatusBar1->Panel(1)->Text(), QString("Busy..."));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    modMain::ShowMsg("Note", 64);
    QCOMPARE(form_->StatusBar1->Panel(1)->Text(), QString("Ready..."));
    QCOMPARE(form_->StatusBar1->Panel(1)->Picture().cacheKey(), form_->LightGreen.cacheKey());
    QVERIFY(!QApplication::overrideCursor());
}

// failure picks a branch of the switch in reportsOfFailures. The first two rows expect the
// troubleshooting page to open; the file-list error opens nothing.
void MessagesTest::reportsOfFailures_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("opened"); // help pages that open after OK
    const QStringList troubleshooting{"/data/help/files/troub.htm"};
    // The module and function names passed to ErrorTrap::Guard reappear in the prompt's Module and
    // Function lines.
    QTest::newRow("unexpected error")
        << 0 << 48 << "Parlavox: Unexpected Error"
        << "An Unexpected Error has Occured in Parlavox.\r\n"
           "\r\n"
           "Please report this problem by selecting Help > Contact > Report a Problem, "
           "so it can be resolved.\r\n"
           "\r\n"
           "Technical Information:\r\n"
           "Error ID: 91\r\n"
           "Description: Object variable not set\r\n"
           "Module: Form1\r\n"
           "Function: Corvel7_Click\r\n"
           "\r\n"
           "Press Ctrl + C to copy this information to the clipboard"
        << troubleshooting;
    QTest::newRow("missing library")
        << 1 << 16 << "DLL File Not Found/Not Registered Correctly"
        << "A required DLL file 'Vellix.dll' is Missing or Not Registered Correctly, "
           "Please Reinstall Parlavox. Please check the program help file for recovery "
           "information.\r\n\r\nError ID: 429\r\nSource: Save page: HTML"
        << troubleshooting;
    QTest::newRow("file list") << 2 << 48 << "Parlavox"
                               << "Unexpected Error: 76\r\n\r\nPath not found\r\n\r\n"
                                  "Module: cGetFiles\r\nFunction: GetFiles"
                               << QStringList{};
}

void MessagesTest::reportsOfFailures() {
    QFETCH(int, failure);
    QFETCH(int, code);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QFETCH(QStringList, opened);
    switch (failure) {
    case 0:
        ErrorTrap::Guard("Form1", "Corvel7_Click",
                         [] { throw platform::NumberedError(91, "Object variable not set"); });
        break;
    case 1:
        // The report reads the current Err number; its prompt shows 429 and the source text, not
        // this description.
        Err::Set(429, "ActiveX component can't create object");
        modMain::ReportMissingLibrary("Save page: HTML");
        break;
    default:
        // Both the number and the description set here appear in the prompt.
        Err::Set(76, "Path not found");
        modMain::ReportGetFilesError();
        break;
    }
    const auto shown = MessageBox::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].code, code);
    QCOMPARE(shown[0].title, title);
    QCOMPARE(shown[0].prompt, prompt);
    // Only the path endings are compared, because the data folder prefix depends on where the
    // program runs.
    QCOMPARE(Shell::opened().size(), opened.size());
    for (int i = 0; i < opened.size(); ++i)
        QVERIFY2(Shell::opened()[i].endsWith(opened[i]), qPrintable(Shell::opened()[i]));
}

// A number in Guard's list is passed over. Guard returns false, the rest of the body does not run
// and no box appears, yet Err still holds 401.
void MessagesTest::reportAndLeaveTrapsPassOverListedNumbers() {
    bool after = false;
    const bool ran = ErrorTrap::Guard(
        "frmSplash", "Timer1_Timer",
        [&] {
            Err::Raise(401, "Can't show non-modal form when modal form is displayed");
            after = true;
        },
        {401});
    QVERIFY(!ran);
    QVERIFY(!after);
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(Err::Number(), 401L);
}

// Skip swallows the first step's exception and keeps its text as the Err description, without a
// box. The second step still runs.
void MessagesTest::skipTrapGoesOnWithTheNextStep() {
    QStringList steps;
    ErrorTrap::Skip([&] { throw std::runtime_error("first"); });
    ErrorTrap::Skip([&] { steps << "second"; });
    QCOMPARE(steps, QStringList{"second"});
    QCOMPARE(Err::Description(), QString("first"));
    QVERIFY(MessageBox::shown().isEmpty());
}

// The first User event makes Greedy throw; handled++ == 0 is true only then. Deliver must turn
// this into error 7 and take the module from the parent window's object name and the function from
// the widget's name. It then returns false and shows one box. The second delivery reaches Greedy
// normally, so handled ends at 2 and no box is added.
void MessagesTest::outOfMemoryInAnEventIsErrorSevenAndTheProgramGoesOn() {
    // A handler that runs out of memory outside any trap of its own.
    struct Greedy : QWidget {
        int handled = 0;
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User && handled++ == 0)
                throw std::bad_alloc();
            return QWidget::event(e);
        }
    };
    QWidget window;
    window.setObjectName("Form1");
    auto* greedy = new Greedy;
    greedy->setParent(&window);
    greedy->setObjectName("Text1");
    // Builds a new event on each call, so the two deliveries never share an event object.
    const auto deliver = [&] {
        QEvent event(QEvent::User);
        return ErrorTrap::Deliver(greedy, [&] { return qApp->notify(greedy, &event); });
    };
    QVERIFY(!deliver());
    const auto shown = MessageBox::shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].prompt.contains("Error ID: 7\r\nDescription: Out of memory\r\n"
                                      "Module: Form1\r\nFunction: Text1\r\n"),
             qPrintable(shown[0].prompt));
    // The next event is delivered as usual.
    deliver();
    QCOMPARE(greedy->handled, 2);
    QCOMPARE(MessageBox::shown().size(), 1);
}

// Every cue resolves under data/sounds. A missing file returns false, records nothing and shows no
// box.
void MessagesTest::soundsPlayFromTheDataTreeAndMissingOnesAreSilent() {
    for (const char* cue : {"start.wav", "done.wav", "balloon.wav", "click.wav"})
        QVERIFY2(modMain::PlaySoundFile(cue), cue);
    QCOMPARE(SoundPlayer::played().size(), 4);
    QVERIFY(SoundPlayer::played().first().endsWith("/data/sounds/start.wav"));
    QVERIFY(!modMain::PlaySoundFile("missing.wav"));
    QCOMPARE(SoundPlayer::played().size(), 4);
    QVERIFY(MessageBox::shown().isEmpty());
}

void MessagesTest::balloonTipPointsAtTheFieldAndClicks() {
    form_->show();
    // The tip is placed against a visible field, so the window must be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // The title argument is not used: the tip's title is expected to be the program name, with
    // icon 1 and the balloon sound.
    modMain::ShowBalloonTip(form_->Dictionary->Text3, "ignored",
                            "Before you can lookup the dictionary you "
                            "need to type a word");
    BalloonTip* tip = BalloonTip::Current();
    QVERIFY(tip);
    QCOMPARE(tip->title(), QString("Parlavox"));
    QCOMPARE(tip->icon(), 1);
    QCOMPARE(tip->field(), form_->Dictionary->Text3);
    QCOMPARE(SoundPlayer::played().size(), 1);
    QVERIFY(SoundPlayer::played().first().endsWith("balloon.wav"));
    // Hides the tip so it does not stay on screen for later tests.
    BalloonTip::HideCurrent();
}

// Rows are platform id, major and minor version. XP-plus holds for NT (id 2) at 5.1, 5.2 and 6.1,
// but not at 5.0 or 6.0. Vista-plus holds only for major 6, and neither holds when the id is not
// 2.
void MessagesTest::balloonTipsNeedAnNtFiveOneOrLaterSystem_data() {
    QTest::addColumn<int>("platformId");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("xpPlus");
    QTest::addColumn<bool>("vistaPlus");
    QTest::newRow("5.0") << 2 << 5 << 0 << false << false;
    QTest::newRow("5.1") << 2 << 5 << 1 << true << false;
    QTest::newRow("5.2") << 2 << 5 << 2 << true << false;
    QTest::newRow("6.0") << 2 << 6 << 0 << false << true;
    QTest::newRow("6.1") << 2 << 6 << 1 << true << true;
    QTest::newRow("not NT") << 1 << 5 << 1 << false << false;
}

void MessagesTest::balloonTipsNeedAnNtFiveOneOrLaterSystem() {
    QFETCH(int, platformId);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, xpPlus);
    QFETCH(bool, vistaPlus);
    // The version is built from the row's triple; the default-constructed one below reads the
    // running system.
    const clsWinVerMin version({platformId, major, minor});
    QCOMPARE(version.IsWinXPPlus(), xpPlus);
    QCOMPARE(version.IsWinVistaPlus(), vistaPlus);
    // This desktop has balloon tips.
    QVERIFY(clsWinVerMin().IsWinXPPlus());
}

// Help pages open in call order: the index first, then each topic path resolved under data/help.
void MessagesTest::helpOpensItsPages() {
    modMain::OpenHelp();
    modMain::OpenHelpTopic("files/prokey.htm");
    modMain::OpenHelpTopic("files/tips.htm");
    const QStringList opened = Shell::opened();
    QCOMPARE(opened.size(), 3);
    QVERIFY(opened[0].endsWith("/data/help/index.htm"));
    QVERIFY(opened[1].endsWith("/data/help/files/prokey.htm"));
    QVERIFY(opened[2].endsWith("/data/help/files/tips.htm"));
}

// QTEST_MAIN creates the application object the widgets need. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MessagesTest)
#include "tst_Messages.moc"
