// The program's side of speech: the character list, LoadAgent and its repair paths, the
// one speak routine, the no-engine path, reading commands and messages in the balloon.
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "shell/Form1.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/MessageBalloon.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/ProgramRunner.h"
#include "platform/desktop/Shell.h"
#include "platform/richtext/RichTextBox.h"
#include "widgets/TextBox.h"
#include "speech/AgentHost.h"
#include "speech/SpeechTags.h"
#include "speech/VoiceList.h"
#include "speech/modMainSpeech.h"
#include "support/DesktopScript.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using platform::desktop::MessageBox;
using platform::desktop::ProgramRunner;

namespace {

// Folder beside the test executable that holds the character files shipped with the program. init
// copies rodovo.acs from here into the per-test characters folder.
QString Shipped() {
    return QCoreApplication::applicationDirPath() + "/data/updates/";
}
// This must match the program's prompt character for character, because it is compared with
// QCOMPARE and not searched for.
const QString NoEngineNotice =
    "No Text-to-Speech Engine is installed, If you want to listen the translations, meanings "
    "and documents then you must install the speech engine of your choice by selecting the link "
    "on the right.";

// Collects the combo box texts in display order, so a whole list can be checked with one QCOMPARE.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Turns each program launch that ProgramRunner recorded into "program arg1 arg2". A restart with
// no arguments therefore appears as the bare executable path.
QStringList Started() {
    QStringList out;
    for (const auto& p : ProgramRunner::started())
        out << (QStringList{p.program} + p.arguments).join(' ');
    return out;
}

} // namespace

// Before each test: a fresh DesktopScript, a characters folder holding only rodovo.acs, default
// settings and a loaded Form1. cleanup tears these down in reverse order.
class SpeechTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;
    // Temporary data home, so chars_ and everything the program writes under XDG_DATA_HOME
    // disappear with it.
    QTemporaryDir dataHome_;
    QString chars_;
    // Counts calls to the end-program hook, so tests can check that the program asked to close
    // while the test process keeps running.
    int ended_ = 0;

private slots:
    void initTestCase() {
        // Set before any test runs, so every lookup of the characters folder lands inside the
        // temporary directory.
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        // Characters installed on this machine (XDG_DATA_DIRS) are not part of these tests.
        qputenv("XDG_DATA_DIRS", (dataHome_.path() + "/no-shared").toUtf8());
        chars_ = dataHome_.path() + "/speaking-agent/chars/";
        // Replaces the real program exit with a counter. Otherwise the repair and restart paths
        // would end the test run.
        modSettings::SetEndProgram([this] { ++ended_; });
    }
    void init() {
        ended_ = 0;
        script_ = std::make_unique<DesktopScript>();
        // Each test starts with exactly one character, whatever the previous test deleted or
        // added.
        QDir(chars_).removeRecursively();
        QDir().mkpath(chars_);
        QFile::copy(Shipped() + "rodovo.acs", chars_ + "rodovo.acs");
        const QString folder = script_->configHome() + "/Quillmere/Parlavox/";
        QDir().mkpath(folder);
        // The settings path must be set before WriteDefaultSettings and Form_Load, which both use
        // it.
        modMain::SettingsPath = folder + "settings.ini";
        modSettings::WriteDefaultSettings();
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        QVERIFY(AgentHost::CurrentCharacterPointer());
        // Silences the character after startup and drops startup records. Then MessageBox::shown,
        // ProgramRunner::started and ended_ only reflect what the test itself does.
        AgentHost::CurrentCharacter().StopAll();
        script_->clearRecords();
        ended_ = 0;
    }
    void cleanup() {
        // The form goes first and the agent after it. The script is reset last because it held the
        // records the form used.
        form_.reset();
        AgentHost::DestroyAgent1();
        script_.reset();
    }

    void characterNames_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        // The name is the text before the first ".acs" (case-insensitive), with each word
        // capitalised and the rest lowercased. "my GENIE friend.acs" gives "My Genie Friend". A
        // file without ".acs" gives an empty name.
        QTest::newRow("plain") << "merlin.acs"
                               << "Merlin";
        QTest::newRow("upper case") << "RODOVO.ACS"
                                    << "Rodovo";
        QTest::newRow("words") << "my GENIE friend.acs"
                               << "My Genie Friend";
        QTest::newRow("cut at the first .acs") << "peedy.acs.acs"
                                               << "Peedy";
        QTest::newRow("no .acs") << "notes.txt"
                                 << "";
    }
    void characterNames() {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QCOMPARE(speech::CharacterNameOf(file), name);
    }

    void characterListEndsWithTurnOff() {
        // The list built by Form_Load ends with the "Turn Off" entry after the found characters.
        QCOMPARE(Items(form_->Options->Combo2), (QStringList{"Rodovo", "Turn Off"}));
        // The upper-case extension must still be found, and readme.txt must be skipped. Character
        // order is not fixed, so "Turn Off" is taken off and the rest is sorted before comparing.
        QFile::copy(Shipped() + "marla.acs", chars_ + "Marla.ACS");
        QFile(chars_ + "readme.txt").open(QIODevice::WriteOnly);
        speech::GetCharacters(form_->Options->Combo2);
        QStringList items = Items(form_->Options->Combo2);
        QCOMPARE(items.takeLast(), QString("Turn Off"));
        items.sort();
        QCOMPARE(items, (QStringList{"Marla", "Rodovo"}));

        // With the whole folder gone, listing does not fail and leaves only "Turn Off".
        QDir(chars_).removeRecursively();
        speech::GetCharacters(form_->Options->Combo2);
        QCOMPARE(Items(form_->Options->Combo2), QStringList{"Turn Off"});
    }

    void loadAgentPlacesTheCharacter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("a character") << "rodovo" << QPoint(30, 400);
        QTest::newRow("name in another case") << "RoDoVo" << QPoint(30, 400);
        // "Turn Off" still loads a visible character, but parks it off screen at (-100, -100).
        QTest::newRow("turn off") << "Turn Off" << QPoint(-100, -100);
    }
    void loadAgentPlacesTheCharacter() {
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        // Balloon setting "3" must produce the style value checked below, whichever character is
        // loaded.
        modSettings::Settings().BalloonStyle = "3";
        modSettings::LoadAgent(name);
        auto& c = AgentHost::CurrentCharacter();
        QCOMPARE(c.Position(), position);
        QVERIFY(c.Visible());
        QCOMPARE(c.Balloon().Style(), quint32(0x1C1C000D));
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(ended_, 0);
    }

    void aMissingCharacterIsRepaired_data() {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("file deleted") << true;
        QTest::newRow("folder deleted") << false;
    }
    void aMissingCharacterIsRepaired() {
        QFETCH(bool, folderExists);
        // With rodovo.acs gone, loading "merlin" (also absent) takes the repair path. The settings
        // file is removed as well, to check that repair writes it again.
        QFile::remove(chars_ + "rodovo.acs");
        if (!folderExists)
            QDir(chars_).removeRecursively();
        QFile::remove(modMain::SettingsPath);
        modSettings::LoadAgent("merlin");
        // Repair shows exactly one warning, restores rodovo.acs and the settings file, relaunches
        // the executable with no arguments and asks once to end.
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].prompt,
                 QString("An Important File is Missing, The program will now try to fix this "
                         "problem. If you receive this error again then please reinstall "
                         "Parlavox. The program will now close and restart automatically."));
        QCOMPARE(shown[0].code, 48);
        QVERIFY(QFile::exists(chars_ + "rodovo.acs"));
        QVERIFY(QFile::exists(modMain::SettingsPath));
        QCOMPARE(Started(), QStringList{QCoreApplication::applicationFilePath()});
        QCOMPARE(ended_, 1);
    }

    void aMissingComponentIsReportedAndRestarts() {
        // With no agent host, LoadAgent cannot load anything. It reports a missing component with
        // error ID 91, relaunches and ends.
        AgentHost::DestroyAgent1();
        modSettings::LoadAgent("rodovo");
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QString("System Component: MS Agent 2.0 Not Found"));
        QVERIFY(shown[0].prompt.endsWith("Error ID: 91"));
        QVERIFY(Started().contains(QCoreApplication::applicationFilePath()));
        QCOMPARE(ended_, 1);
    }

    void aDamagedCharacterIsAnUnexpectedError() {
        // The file exists but holds no character, so LoadAgent reports a generic error naming its
        // module and function. The program keeps running (ended_ stays 0).
        QFile damaged(chars_ + "broken.acs");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a character at all");
        damaged.close();
        modSettings::LoadAgent("broken");
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QString("Parlavox: Unexpected Error"));
        QVERIFY(shown[0].prompt.contains("Error ID: 2147942413"));
        QVERIFY(shown[0].prompt.contains("Module: modSettings\r\nFunction: LoadAgent"));
        QCOMPARE(ended_, 0);
    }

    void speakTextReadsWithTheCharacter() {
        // Precondition: txtTTS lists a real engine. Otherwise ReadTranslation takes the no-engine
        // path.
        QVERIFY(VoiceList::HasEngine(form_->Options->txtTTS));
        auto& c = AgentHost::CurrentCharacter();
        QSignalSpy started(&c, &platform::agent::AgentCharacter::SpeakingStarted);
        c.Hide(true);
        // Only spaces is still a text to read.
        form_->Translator->Text2->SetText("   ");
        form_->Translator->ReadTranslation();
        QVERIFY(c.Visible());
        QVERIFY(c.IsBusy());
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        // A new read restarts with the new text: reading comes first again.
        form_->Translator->Text2->SetText("A longer translation to be read aloud by the character.");
        form_->Translator->ReadTranslation();
        QVERIFY(!c.IsSpeaking());
        QCOMPARE(c.CurrentAnimation(), QString("read"));
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 5000);
        QVERIFY(c.IsSpeaking());
        // Stopping leaves the character idle and raises no message.
        speech::StopReading();
        QVERIFY(!c.IsBusy());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    void emptyTextsGiveTheirNotices() {
        // With the agent off, notices come as message boxes. Index 0 of MnuRead asks for a
        // selection and index 1 reports an empty editor, in the order checked below.
        modSettings::Settings().AgentOn = "0";
        form_->Translator->Text2->SetText("");
        form_->Translator->ReadTranslation();
        form_->Editor->MnuRead_Click(0);
        form_->Editor->MnuRead_Click(1);
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].prompt, QString("There is no text to Read"));
        QCOMPARE(shown[1].prompt, QString("Please select the text that you would like to be read"));
        QCOMPARE(shown[2].prompt, QString("There is no text in the editor that can be read"));
        QVERIFY(!AgentHost::CurrentCharacter().IsBusy());
    }

    void theEditorsTextToReadIsAllOfIt() {
        // Long enough to load in the background: Read All has the rest too.
        using platform::richtext::RichTextBox;
        // Smaller background-load sizes keep 20,000 characters still loading after SetText. The
        // saved sizes are restored at once so later loads are unaffected. EditorTextToRead must
        // still return the whole text behind the prefix.
        const RichTextBox::LoadSizes saved = RichTextBox::BackgroundLoad();
        RichTextBox::SetBackgroundLoad({1024, 8 * 1024, 1024});
        QString text;
        for (int i = 0; text.size() < 20'000; ++i)
            text += QStringLiteral("line %1 of the editor\r\n").arg(i);
        form_->Editor->RichTextBox2->SetText(text);
        RichTextBox::SetBackgroundLoad(saved);
        QVERIFY(form_->Editor->RichTextBox2->Loading());
        QCOMPARE(speech::EditorTextToRead(*form_->Editor->RichTextBox2, false, "tags "), "tags " + text);
        // The selection with its breaks as CR LF.
        form_->Editor->RichTextBox2->SetText("one\r\ntwo three");
        form_->Editor->RichTextBox2->SetSelStart(0);
        form_->Editor->RichTextBox2->SetSelLength(8);
        QCOMPARE(speech::EditorTextToRead(*form_->Editor->RichTextBox2, true, "tags "), QString("tags one\r\ntwo"));
        QCOMPARE(speech::EditorTextToRead(*form_->Editor->RichTextBox2, true), QString("one\r\ntwo"));
        form_->Editor->RichTextBox2->SetText(QString());
    }

    void withoutAnEngineReadingOpensTheOptions() {
        modSettings::Settings().AgentOn = "0";
        // Clearing the voices and showing the placeholder leaves NoEngineEntry as the only item.
        // Reading then shows NoEngineNotice once, with code 64, and does not make the character
        // busy.
        form_->Options->txtTTS->clear();
        form_->Options->ShowNoVoiceEntry();
        QCOMPARE(Items(form_->Options->txtTTS), QStringList{VoiceList::NoEngineEntry});
        form_->Translator->Text2->SetText("Hello");
        form_->Translator->ReadTranslation();
        QVERIFY(!AgentHost::CurrentCharacter().IsBusy());
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].prompt, NoEngineNotice);
        QCOMPARE(shown[0].code, 64);
    }

    void linksOpenTheMakersPages() {
        // Link 0 opens the speech engines page and link 1 the characters page, recorded in that
        // order.
        form_->Options->Label2_Click(0);
        form_->Options->Label2_Click(1);
        const ServiceAddresses addresses;
        QCOMPARE(platform::desktop::Shell::opened(),
                 (QStringList{addresses.SpeechEnginesPage(), addresses.CharactersPage()}));
    }

    void messagesUseTheBalloonWhileTheAgentIsOn() {
        // With the agent on, ShowMsg asks through the balloon. It returns the queued balloon
        // answer 7, shows no message box, leaves the character idle and uses balloon style "2".
        modSettings::Settings().AgentOn = "1";
        modSettings::Settings().BalloonStyle = "2";
        platform::agent::MessageBalloon::SetNextAnswer(7);
        QCOMPARE(modMain::ShowMsg("Quit?", 36), short(7));
        QVERIFY(MessageBox::shown().isEmpty());
        auto& c = AgentHost::CurrentCharacter();
        QVERIFY(!c.IsBusy());
        QCOMPARE(c.Balloon().Style(), quint32(0x0850000D));

        // With the agent off, the same call goes to a message box and returns that box's queued
        // answer.
        modSettings::Settings().AgentOn = "0";
        MessageBox::setNextAnswer(6);
        QCOMPARE(modMain::ShowMsg("Quit?", 36), short(6));
        QCOMPARE(MessageBox::shown().size(), 1);
    }
};

QTEST_MAIN(SpeechTest)
#include "tst_speech.moc"
