// The settings file: its format and reading rules, the repair of a missing or damaged file,
// Apply and Reset to Default, and the speech tags built from the values.
#include "core/Preferences.h"
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "shell/Form1.h"
#include "platform/NumberedError.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/ProgramRunner.h"
#include "speech/AgentHost.h"
#include "speech/SpeechTags.h"
#include "support/DesktopScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <corvel/Corvel.h>

using modSettings::SettingsRecord;
using platform::desktop::MessageBox;
using platform::desktop::ProgramRunner;

namespace {

// Nine quoted, comma-separated fields ending in CR LF. FormatSettings gives this for the defaults,
// and every repair is expected to write it.
const QByteArray DefaultLine =
    "\"rodovo\",\"1\",\"1\",\"150\",\"85\",\"100\",\"Adult Male #1, American English "
    "(TruVoice)\",\"{ca141fd0-ac7f-11d1-97A3-006008273000}\",\"[]\"\r\n";

// Returns an empty array when the file is missing or unreadable, so a missing file compares
// unequal to DefaultLine.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed QVERIFY here returns only from this helper, and the test goes on without the file
    // written.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    QTemporaryDir dataHome_;
    int ended_ = 0;

    // Each test gets a new script, its own settings path under the script's configuration folder,
    // and an empty data folder holding only the rodovo character. That way settings, voices and
    // the loaded character never carry over between tests.
    void StartProgramFresh() {
        ended_ = 0;
        script_ = std::make_unique<DesktopScript>();
        const QString folder = script_->configHome() + "/Quillmere/Parlavox/";
        QDir().mkpath(folder);
        modMain::SettingsPath = folder + "settings.ini";
        QDir(dataHome_.path()).removeRecursively();
        QDir().mkpath(dataHome_.path() + "/speaking-agent/chars");
        QFile::copy(QCoreApplication::applicationDirPath() + "/data/updates/rodovo.acs",
                    dataHome_.path() + "/speaking-agent/chars/rodovo.acs");
    }

    // True only when the program's own executable was started again and the end hook ran exactly
    // once. A restart without ending, or a double end, does not count.
    bool Restarted() const {
        for (const auto& p : ProgramRunner::started())
            if (p.program == QCoreApplication::applicationFilePath())
                return ended_ == 1;
        return false;
    }

private slots:
    void initTestCase() {
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        // The end hook only counts calls, so a repair that ends the program leaves the test
        // process running.
        modSettings::SetEndProgram([this] { ++ended_; });
    }
    void init() { StartProgramFresh(); }
    void cleanup() {
        // The agent is destroyed before the script it was created under.
        AgentHost::DestroyAgent1();
        script_.reset();
    }

    // Quotes are optional and spaces before a field are skipped. CR, LF and CR LF all separate
    // fields. Only the first nine fields are read, a trailing comma gives an empty ninth field,
    // text after a closing quote up to the next separator is dropped, and bytes are read as UTF-8.
    void reading_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("fields");
        const QStringList defaults = {"rodovo",
                                      "1",
                                      "1",
                                      "150",
                                      "85",
                                      "100",
                                      "Adult Male #1, American English (TruVoice)",
                                      "{ca141fd0-ac7f-11d1-97A3-006008273000}",
                                      "[]"};
        QTest::newRow("default line") << DefaultLine << defaults;
        QTest::newRow("no line end") << DefaultLine.chopped(2) << defaults;
        QTest::newRow("spaces before fields")
            << QByteArray("  \"a\", \"1\",\"2\",  \"3\",\"4\",\"5\",\"v\",\"{}\",\"x\"")
            << QStringList{"a", "1", "2", "3", "4", "5", "v", "{}", "x"};
        QTest::newRow("unquoted fields")
            << QByteArray("Turn Off,0,0,200,120,30,Some Voice,{id},[]\r\n")
            << QStringList{"Turn Off", "0", "0", "200", "120", "30", "Some Voice", "{id}", "[]"};
        QTest::newRow("one field a line")
            << QByteArray("a\r\nb\r\nc\nd\re\r\nf\r\ng\r\nh\r\ni\r\n")
            << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
        QTest::newRow("anything after the ninth ignored")
            << QByteArray("\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\"\r\nmore")
            << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
        QTest::newRow("empty fields") << QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"")
                                      << QStringList{"", "", "", "", "", "", "", "", ""};
        QTest::newRow("trailing comma gives an empty last field")
            << QByteArray("a,b,c,d,e,f,g,h,")
            << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", ""};
        QTest::newRow("text after a closing quote skipped")
            << QByteArray("\"a\"x,\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\"")
            << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
        QTest::newRow("utf-8 text")
            << QByteArray("\"r\xC3\xB6\",1,1,150,85,100,v,{},[]")
            << QStringList{"rö", "1", "1", "150", "85", "100", "v", "{}", "[]"};
    }
    // The nine record fields are listed in file order, so each row's list reads like the file.
    void reading() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, fields);
        const SettingsRecord r = modSettings::ParseSettings(content);
        QCOMPARE((QStringList{r.Character, r.AgentOn, r.BalloonStyle, r.Speed, r.Pitch, r.Volume,
                              r.Voice, r.ModeId, r.Spare}),
                 fields);
    }

    void shortFilesArePastTheEnd_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only a line end") << QByteArray("\r\n");
        QTest::newRow("eight fields")
            << QByteArray("\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\"\r\n");
        QTest::newRow("unclosed quote swallows the rest")
            << QByteArray("\"a\",\"b\",\"c,d,e,f,g,h,i");
    }
    // Any content that does not give nine fields throws a NumberedError with number 62. This
    // includes an unclosed quote, which runs to the end of the input.
    void shortFilesArePastTheEnd() {
        QFETCH(QByteArray, content);
        try {
            modSettings::ParseSettings(content);
            QFAIL("a short file was read");
        } catch (const platform::NumberedError& e) {
            QCOMPARE(e.Number(), 62L);
        }
    }

    // FormatSettings quotes every field, so a voice name with commas parses back to the same
    // record. WriteDefaultSettings writes the same line to SettingsPath.
    void writingIsOneQuotedLine() {
        QCOMPARE(modSettings::FormatSettings(modSettings::DefaultSettings()), DefaultLine);
        SettingsRecord r = modSettings::DefaultSettings();
        r.Voice = "English (America), with, commas";
        QCOMPARE(modSettings::ParseSettings(modSettings::FormatSettings(r)), r);
        modSettings::WriteDefaultSettings();
        QCOMPARE(ReadAll(modMain::SettingsPath), DefaultLine);
    }

    // A percent maps onto 0 to 65535. The expected values are consistent with rounding halves to
    // even: 1% is 655.35 → 655, 30% is 19660.5 → 19660, 50% is 32767.5 → 32768 and 70% is 45874.5
    // → 45874.
    void volumeTag_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("tag");
        QTest::newRow("0") << 0.0 << "\\Vol=0\\";
        QTest::newRow("1") << 1.0 << "\\Vol=655\\";
        QTest::newRow("30") << 30.0 << "\\Vol=19660\\";
        QTest::newRow("50") << 50.0 << "\\Vol=32768\\";
        QTest::newRow("70") << 70.0 << "\\Vol=45874\\";
        QTest::newRow("100") << 100.0 << "\\Vol=65535\\";
        // Values from an edited file are held to the markup's range before conversion.
        QTest::newRow("1e300") << 1e300 << "\\Vol=65535\\";
        QTest::newRow("inf") << qInf() << "\\Vol=65535\\";
        QTest::newRow("-inf") << -qInf() << "\\Vol=0\\";
        QTest::newRow("-1e300") << -1e300 << "\\Vol=0\\";
    }
    void volumeTag() {
        QFETCH(double, percent);
        QFETCH(QString, tag);
        QCOMPARE(SpeechTags::MakeVolumeTag(percent), tag);
    }

    // These three values fill the speed, pitch and volume fields, the fourth to sixth.
    void outOfRangeNumbersInTheFileAreHeldToRange_data() {
        QTest::addColumn<QByteArray>("numbers");
        QTest::addColumn<QString>("volumeTag");
        QTest::newRow("huge") << QByteArray("\"1e300\",\"1e300\",\"1e300\"") << "\\Vol=65535\\";
        QTest::newRow("infinite") << QByteArray("\"inf\",\"-inf\",\"inf\"") << "\\Vol=65535\\";
        // NaN is no number: the volume tag keeps its earlier value.
        QTest::newRow("nan") << QByteArray("\"nan\",\"nan\",\"nan\"") << "earlier";
    }
    // The tag is set to "earlier" first, so the NaN row can show that loading left it unchanged.
    // No row may produce a message box.
    void outOfRangeNumbersInTheFileAreHeldToRange() {
        QFETCH(QByteArray, numbers);
        QFETCH(QString, volumeTag);
        WriteAll(modMain::SettingsPath,
                 "\"rodovo\",\"1\",\"1\"," + numbers + ",\"v\",\"{}\",\"[]\"\r\n");
        SpeechTags::VolumeTag = "earlier";
        Form1 form;
        form.Form_Load();
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(SpeechTags::VolumeTag, volumeTag);
    }

    // A FIFO in place of the file gives error 75 with the path in the description. The program is
    // not ended, and a regular file with DefaultLine replaces the FIFO.
    void aSettingsFileThatIsNoRegularFileIsAClearError() {
        QFile::remove(modMain::SettingsPath);
        QCOMPARE(::mkfifo(QFile::encodeName(modMain::SettingsPath).constData(), 0600), 0);
        Form1 form;
        form.Form_Load(); // a FIFO is never opened, so this returns
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().prompt.contains("Error ID: 75\r\nDescription: The settings file '" +
                                               modMain::SettingsPath + "' is not a regular file"),
                 qPrintable(shown.first().prompt));
        QCOMPARE(ended_, 0);
        // The repair put a proper file in its place.
        QCOMPARE(ReadAll(modMain::SettingsPath), DefaultLine);
    }

    // The repair's write fails, so two messages appear: the repair notice and the write failure.
    // There is no restart, the in-memory settings are the defaults, and loading goes on to place
    // the character and fill the voice list.
    void aRepairThatCannotWriteSaysSoOnceAndGoesOnWithTheDefaults() {
        // A configuration folder that cannot be made or written (even by root: its
        // parent is a file).
        const QString blocked = script_->configHome() + "/blocked";
        WriteAll(blocked, "a file, not a folder");
        modMain::SettingsPath = blocked + "/Parlavox/settings.ini";
        Form1 form;
        form.Form_Load();
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).title, QString("Parlavox: Settings File Error"));
        QCOMPARE(shown.at(1).title, QString("Parlavox: Settings File Error"));
        QVERIFY2(shown.at(1).prompt.startsWith("Parlavox could not write the settings file\r\n" +
                                               modMain::SettingsPath),
                 qPrintable(shown.at(1).prompt));
        QCOMPARE(ended_, 0);
        QVERIFY(!Restarted());
        QCOMPARE(modSettings::Settings(), modSettings::DefaultSettings());
        // It goes on: the character is loaded and the voices are listed.
        QCOMPARE(AgentHost::CurrentCharacter().Position(), QPoint(30, 400));
        QVERIFY(form.Options->txtTTS->count() > 0);
    }

    // A missing file is reported with number 53. An empty file, or one with eight fields, is
    // reported with 62. Each case rewrites DefaultLine and restarts.
    void repairsAMissingOrShortFile_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("number");
        QTest::newRow("first run") << false << QByteArray() << 53;
        QTest::newRow("empty file") << true << QByteArray() << 62;
        QTest::newRow("eight fields") << true << QByteArray("a,b,c,d,e,f,g,h\r\n") << 62;
    }
    void repairsAMissingOrShortFile() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(int, number);
        if (exists)
            WriteAll(modMain::SettingsPath, content);
        Form1 form;
        form.Form_Load();
        const auto shown = MessageBox::shown();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().title, QString("Parlavox: Settings File Error"));
        QCOMPARE(shown.first().code, 16);
        QVERIFY(shown.first().prompt.startsWith(
            "Parlavox has encountered an critical error. The settings file is missing or has "
            "become corrupted, The program will now try to fix this problem and restart "
            "automatically. Click OK to continue.\r\n\r\nError ID: " +
            QString::number(number) + "\r\nDescription: "));
        QCOMPARE(ReadAll(modMain::SettingsPath), DefaultLine);
        QVERIFY(Restarted());
    }

    // A valid file loads without messages or an end. BalloonStyle "2" checks Option2[2], and
    // volume 30 becomes Vol=19660 in the speech prefix. Apply stays disabled because nothing has
    // changed yet.
    void aGoodFileLoadsTheCharacterAndThePage() {
        WriteAll(modMain::SettingsPath,
                 "\"rodovo\",\"1\",\"2\",\"200\",\"120\",\"30\",\"English (America)\","
                 "\"{gmw/en-US}\",\"[keep]\"\r\n");
        Form1 form;
        form.Form_Load();
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(ended_, 0);
        const SettingsRecord& s = modSettings::Settings();
        QCOMPARE(s.Speed, QString("200"));
        QCOMPARE(s.Spare, QString("[keep]"));
        QCOMPARE(form.Options->Slider1[0]->value(), 200);
        QCOMPARE(form.Options->Slider1[2]->value(), 30);
        QVERIFY(form.Options->Option2.value(2)->isChecked());
        QCOMPARE(SpeechTags::Prefix(), QString("\\Spd=200\\\\Pit=120\\\\Vol=19660\\"));
        QCOMPARE(form.Options->Combo2->currentText(), QString("Rodovo"));
        QCOMPARE(form.Options->txtTTS->currentText(), QString("English (America)"));
        auto& c = AgentHost::CurrentCharacter();
        QCOMPARE(c.Position(), QPoint(30, 400));
        QCOMPARE(c.TTSModeID(), QString("{gmw/en-US}"));
        QCOMPARE(c.Balloon().Style(), quint32(0x0850000D));
        QVERIFY(!form.Options->Corvel5.at(1)->Enabled());
    }

    // Moving a slider only updates its label and enables Apply. The speech prefix, the file and
    // the word mark change only on Corvel5_Click(1). The file then holds the character name as
    // listed ("Rodovo") and the chosen voice's mode id.
    void slidersChangeNothingSpokenUntilApply() {
        WriteAll(modMain::SettingsPath, DefaultLine);
        Form1 form;
        form.Form_Load();
        const QString before = SpeechTags::Prefix();
        QCOMPARE(before, QString("\\Spd=150\\\\Pit=85\\\\Vol=65535\\"));
        form.Options->Slider1[0]->setValue(220);
        form.Options->Slider1[1]->setValue(300);
        form.Options->Slider1[2]->setValue(50);
        QCOMPARE(form.Options->Label1.value(17)->text(), QString("220 WPM"));
        QCOMPARE(form.Options->Label1.value(19)->text(), QString("300 Hz"));
        QCOMPARE(form.Options->Label1.value(20)->text(), QString("50 %"));
        QVERIFY(form.Options->Corvel5.at(1)->Enabled());
        QCOMPARE(SpeechTags::Prefix(), before);
        // The word mark, kept apart from the settings file, is applied with the rest.
        QVERIFY(form.Options->MarkWord->isChecked());
        form.Options->MarkWord->click();
        // The click alone leaves the stored preference as it was. Only Apply below turns it off.
        QVERIFY(Preferences::MarkSpokenWord());

        const int voice = form.Options->txtTTS->findText("English (Great Britain)");
        QVERIFY(voice >= 0);
        form.Options->txtTTS->setCurrentIndex(voice);
        form.Options->Corvel5_Click(1);
        QCOMPARE(SpeechTags::Prefix(), QString("\\Spd=220\\\\Pit=300\\\\Vol=32768\\"));
        QCOMPARE(ReadAll(modMain::SettingsPath),
                 QByteArray("\"Rodovo\",\"1\",\"1\",\"220\",\"300\",\"50\",\"English (Great "
                            "Britain)\",\"{gmw/en}\",\"[]\"\r\n"));
        QCOMPARE(AgentHost::CurrentCharacter().TTSModeID(), QString("{gmw/en}"));
        QVERIFY(!Preferences::MarkSpokenWord());
        QVERIFY(!form.Options->Corvel5.at(1)->Enabled());
    }

    // Corvel5_Click(0) sets the defaults on every control, checks the word mark, applies and
    // saves, leaving Apply disabled. The voice and mode id stay, because the default voice is not
    // in the list, and the ninth field is kept as it was.
    void resetToDefaultAppliesAndSaves() {
        WriteAll(modMain::SettingsPath,
                 "\"rodovo\",\"1\",\"3\",\"200\",\"120\",\"30\",\"English (America)\","
                 "\"{gmw/en-US}\",\"[keep]\"\r\n");
        Preferences::SetMarkSpokenWord(false);
        Form1 form;
        form.Form_Load();
        QVERIFY(!form.Options->MarkWord->isChecked());
        form.Options->Corvel5_Click(0);
        QVERIFY(form.Options->MarkWord->isChecked());
        QVERIFY(Preferences::MarkSpokenWord());
        QCOMPARE(form.Options->Slider1[0]->value(), 150);
        QCOMPARE(form.Options->Slider1[1]->value(), 85);
        QCOMPARE(form.Options->Slider1[2]->value(), 100);
        QVERIFY(form.Options->Option2.value(1)->isChecked());
        QCOMPARE(SpeechTags::Prefix(), QString("\\Spd=150\\\\Pit=85\\\\Vol=65535\\"));
        // The default voice is not installed here: the list keeps its voice.
        QCOMPARE(ReadAll(modMain::SettingsPath),
                 QByteArray("\"Rodovo\",\"1\",\"1\",\"150\",\"85\",\"100\",\"English "
                            "(America)\",\"{gmw/en-US}\",\"[keep]\"\r\n"));
        QVERIFY(!form.Options->Corvel5.at(1)->Enabled());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // A slider standing at its minimum does not move when given that value, and its label
    // must still show it.
    void storedValuesShowInTheirLabels_data() {
        QTest::addColumn<QByteArray>("numbers");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("each at its minimum")
            << QByteArray("\"50\",\"50\",\"1\"") << QStringList{"50 WPM", "50 Hz", "1 %"};
        QTest::newRow("defaults") << QByteArray("\"150\",\"85\",\"100\"")
                                  << QStringList{"150 WPM", "85 Hz", "100 %"};
    }
    // Each label is filled from the stored value directly, so it is right even when the slider
    // does not move, as with 50, 50 and 1.
    void storedValuesShowInTheirLabels() {
        QFETCH(QByteArray, numbers);
        QFETCH(QStringList, labels);
        WriteAll(modMain::SettingsPath, "\"Rodovo\",\"1\",\"1\"," + numbers +
                                            ",\"English (America)\",\"{}\",\"[]\"\r\n");
        Form1 form;
        form.Form_Load();
        QCOMPARE(form.Options->Label1.value(17)->text(), labels[0]);
        QCOMPARE(form.Options->Label1.value(19)->text(), labels[1]);
        QCOMPARE(form.Options->Label1.value(20)->text(), labels[2]);
        QVERIFY(!form.Options->Corvel5.at(1)->Enabled());
    }

    // Reset puts the character into its list as a choice: from "Turn Off" the balloon styles
    // come back, whether or not the window has been activated yet.
    void resetFromTurnOffEnablesTheBalloonStyles_data() {
        QTest::addColumn<bool>("activated");
        QTest::newRow("while loading") << false;
        QTest::newRow("after activation") << true;
    }
    // ListFilled stands for the window having been activated. In both cases Reset selects Rodovo,
    // enables label 26 and all four balloon style options, checks option 1, and saves AgentOn and
    // BalloonStyle as 1.
    void resetFromTurnOffEnablesTheBalloonStyles() {
        QFETCH(bool, activated);
        WriteAll(modMain::SettingsPath, "\"Turn Off\",\"0\",\"0\",\"150\",\"85\",\"100\","
                                        "\"English (America)\",\"{}\",\"[]\"\r\n");
        Form1 form;
        form.Form_Load();
        form.ListFilled = activated;
        QVERIFY(!form.Options->Label1.value(26)->isEnabled());
        QVERIFY(!form.Options->Option2.value(2)->isEnabled());
        form.Options->Corvel5_Click(0);
        QCOMPARE(form.Options->Combo2->currentText(), QString("Rodovo"));
        QVERIFY(form.Options->Label1.value(26)->isEnabled());
        for (int i = 0; i <= 3; ++i)
            QVERIFY2(form.Options->Option2.value(i)->isEnabled(), qPrintable(QString::number(i)));
        QVERIFY(form.Options->Option2.value(1)->isChecked());
        QCOMPARE(modSettings::Settings().AgentOn, QString("1"));
        QCOMPARE(modSettings::Settings().BalloonStyle, QString("1"));
        QVERIFY(ReadAll(modMain::SettingsPath).startsWith("\"Rodovo\",\"1\",\"1\","));
        QVERIFY(!form.Options->Corvel5.at(1)->Enabled());
    }

    // Choosing Turn Off sets AgentOn and BalloonStyle to 0 and disables the styles at once, before
    // Apply. Apply then moves the character to (-100, -100) and saves the choice. Choosing Rodovo
    // again sets AgentOn back to 1, checks style 1 and enables Apply.
    void turnOffTurnsTheAgentOffAtOnce() {
        WriteAll(modMain::SettingsPath, DefaultLine);
        Form1 form;
        form.Form_Load();
        form.ListFilled = true;
        form.Options->Combo2->setCurrentIndex(form.Options->Combo2->findText("Turn Off"));
        form.Options->Combo2_Click();
        QCOMPARE(modSettings::Settings().AgentOn, QString("0"));
        QCOMPARE(modSettings::Settings().BalloonStyle, QString("0"));
        QVERIFY(form.Options->Option2.value(0)->isChecked());
        QVERIFY(!form.Options->Option2.value(2)->isEnabled());
        form.Options->Corvel5_Click(1);
        QCOMPARE(AgentHost::CurrentCharacter().Position(), QPoint(-100, -100));
        QCOMPARE(AgentHost::CurrentCharacter().Balloon().Style(), quint32(0x021C0000));
        QVERIFY(ReadAll(modMain::SettingsPath).startsWith("\"Turn Off\",\"0\",\"0\","));

        form.Options->Combo2->setCurrentIndex(form.Options->Combo2->findText("Rodovo"));
        form.Options->Combo2_Click();
        QCOMPARE(modSettings::Settings().AgentOn, QString("1"));
        QVERIFY(form.Options->Option2.value(1)->isChecked());
        QVERIFY(form.Options->Corvel5.at(1)->Enabled());
    }
};

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
