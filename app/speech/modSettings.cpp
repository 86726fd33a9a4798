#include "speech/modSettings.h"

#include "core/Err.h"
#include "core/ErrorTrap.h"
#include "core/ProgramFolder.h"
#include "core/modMain.h"
#include "platform/NumberedError.h"
#include "platform/agent/Agent.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/AgentCharacters.h"
#include "platform/agent/AgentErrorNumbers.h"
#include "platform/agent/CharacterFolder.h"
#include "platform/desktop/MessageBox.h"
#include "speech/AgentHost.h"
#include "speech/VoiceList.h"
#include "speech/modMainSpeech.h"

#include <QWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace modSettings {

namespace {

// Line ending of the settings file and of the message texts.
const QString CRLF = QStringLiteral("\r\n");
// Error numbers LoadSettings sorts on. Overflow, type mismatch, file not found and past end lead
// to a repair. kCannotCreate and kModuleMissing lead to SapiMissing.
constexpr long kOverflow = 6, kTypeMismatch = 13, kFileNotFound = 53, kPastEnd = 62;
constexpr long kCannotCreate = 429, kModuleMissing = -2147024770;
constexpr long kPathFileAccess = 75;

// Set when a repair could not write the file and the defaults live only in memory.
bool& repairedInMemory() {
    // LoadSettings clears it before each load, and RepairSettings sets it.
    static bool inMemory = false;
    return inMemory;
}

std::function<void()>& endHook() {
    // Empty unless SetEndProgram installed one.
    static std::function<void()> hook;
    return hook;
}

void WriteRecord(const SettingsRecord& record) {
    // A new user's configuration folder may not exist yet; without it the repair could
    // never write the file and every restart would repair again.
    QDir().mkpath(QFileInfo(modMain::SettingsPath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the settings file only on commit, so a
    // failed write leaves the previous file whole.
    QSaveFile file(modMain::SettingsPath);
    // Raises error 75 with the system's reason; inside RepairSettings this is what makes
    // ErrorTrap::Skip report a failed write.
    const auto fail = [&] {
        Err::Raise(kPathFileAccess,
                   QStringLiteral("Path/File access error: %1").arg(file.errorString()),
                   QStringLiteral("modSettings"));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    file.write(FormatSettings(record));
    if (!file.commit())
        fail();
}

// Maps 0 to 8 to the record's fields in file order. Formatting and parsing both go through it, so
// this array alone fixes the column order; i must lie in 0 to 8.
QString* Field(SettingsRecord& r, int i) {
    QString* fields[] = {&r.Character, &r.AgentOn, &r.BalloonStyle, &r.Speed, &r.Pitch,
                         &r.Volume,    &r.Voice,   &r.ModeId,       &r.Spare};
    return fields[i];
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Shows the missing-component message with the current error number, writes defaults, starts the
// helper and the restart program, then ends this run.
void SapiMissing() {
    platform::desktop::MessageBox::Show(
        modMain::MessageOwner(),
        QStringLiteral("Your system doesn't have 'SAPI 4.0 (Speech Support Files)' installed or "
                       "they has become corrupted.") +
            CRLF + CRLF +
            QStringLiteral("Click OK to let the program update your computer. The Program will "
                           "now exit and restart automatically, Please wait about a minute.") +
            CRLF + CRLF +
            QStringLiteral("If you receive this error message again then please reinstall "
                           "Parlavox.") +
            CRLF + CRLF + QStringLiteral("Error ID: ") + QString::number(Err::Number()),
        48, QStringLiteral("SAPI 4.0(Speech Support Files) Not Found"));
    // Defaults are written first so the restarted run finds a readable file; a failed write is
    // ignored here.
    ErrorTrap::Skip([] { WriteDefaultSettings(); });
    modMain::StartProgram(QStringLiteral("data\\updates\\Spchapi.exe /Q"));
    modMain::StartProgram(QStringLiteral("run.exe"));
    EndProgram();
}

} // namespace

// The one record shared by the whole program, made on first use; LoadSettings fills it and
// WriteSettings saves it.
SettingsRecord& Settings() {
    static SettingsRecord record;
    return record;
}

SettingsRecord DefaultSettings() {
    // Field order matches Field: character, agent on, balloon style, speed, pitch, volume, voice,
    // mode ID, spare.
    return {QStringLiteral("rodovo"),
            QStringLiteral("1"),
            QStringLiteral("1"),
            QStringLiteral("150"),
            QStringLiteral("85"),
            QStringLiteral("100"),
            QStringLiteral("Adult Male #1, American English (TruVoice)"),
            QStringLiteral("{ca141fd0-ac7f-11d1-97A3-006008273000}"),
            QStringLiteral("[]")};
}

QByteArray FormatSettings(const SettingsRecord& record) {
    // A copy, because Field takes a non-const record.
    SettingsRecord r = record;
    QStringList quoted;
    // Each field is wrapped in double quotes, joined by commas and ended with CR LF; the defaults
    // begin "rodovo","1","1","150",...
    for (int i = 0; i < 9; ++i)
        quoted << u'"' + *Field(r, i) + u'"';
    return (quoted.join(u',') + CRLF).toUtf8();
}

SettingsRecord ParseSettings(const QByteArray& content) {
    SettingsRecord record;
    const qsizetype n = content.size();
    qsizetype pos = 0;
    // True when the previous field ended at a comma. Then running out of input yields an empty
    // field instead of error 62, so a trailing comma leaves the remaining fields empty.
    bool afterComma = false;
    for (int i = 0; i < 9; ++i) {
        while (pos < n && content[pos] == ' ')
            ++pos;
        // Input ended with no comma pending. For a file holding `"a","b","c"` plus CR LF, the
        // third field consumes the CR LF, pos reaches n, and the fourth field raises 62, which
        // LoadSettings repairs; an empty file raises at the first field.
        if (pos >= n && !afterComma)
            Err::Raise(kPastEnd, QStringLiteral("Input past end of file"),
                       QStringLiteral("modSettings"));
        QByteArray value;
        if (pos < n && content[pos] == '"') {
            // An unclosed quote takes the rest of the content, line ends included, as the value.
            const qsizetype close = content.indexOf('"', pos + 1);
            const qsizetype end = close < 0 ? n : close;
            value = content.mid(pos + 1, end - pos - 1);
            pos = close < 0 ? n : close + 1;
            // Text between the closing quote and the separator is dropped: `"a"x,` gives a.
            while (pos < n && content[pos] != ',' && !IsLineEnd(content[pos]))
                ++pos;
        } else {
            const qsizetype start = pos;
            while (pos < n && content[pos] != ',' && !IsLineEnd(content[pos]))
                ++pos;
            // An unquoted value runs to the comma or line end and is trimmed: ` 150 ,` gives 150.
            value = content.mid(start, pos - start).trimmed();
        }
        afterComma = pos < n && content[pos] == ',';
        if (afterComma) {
            ++pos;
        } else if (pos < n && content[pos] == '\r') {
            ++pos;
            if (pos < n && content[pos] == '\n')
                ++pos;
        } else if (pos < n) {
            ++pos;
        }
        *Field(record, i) = QString::fromUtf8(value);
    }
    // Parsing stops after nine fields; anything further in the content is ignored.
    return record;
}

SettingsRecord ReadSettingsFile(const QString& path) {
    const QFileInfo info(path);
    // Error 53 here is one of the numbers LoadSettings answers with a repair.
    if (!info.exists())
        Err::Raise(kFileNotFound, QStringLiteral("File not found"), QStringLiteral("modSettings"));
    // Only a regular file is read: opening a FIFO or a device would wait forever.
    if (!info.isFile())
        Err::Raise(kPathFileAccess,
                   QStringLiteral("The settings file '%1' is not a regular file")
                       .arg(QDir::toNativeSeparators(path)),
                   QStringLiteral("modSettings"));
    QFile file(path);
    // Error 75 for an unreadable or non-regular file is not in the repair list, so LoadSettings
    // writes defaults and reports it as unexpected.
    if (!file.open(QIODevice::ReadOnly))
        Err::Raise(kPathFileAccess,
                   QStringLiteral("The settings file '%1' cannot be read: %2")
                       .arg(QDir::toNativeSeparators(path), file.errorString()),
                   QStringLiteral("modSettings"));
    return ParseSettings(file.readAll());
}

void WriteSettings() {
    WriteRecord(Settings());
}

void WriteDefaultSettings() {
    WriteRecord(DefaultSettings());
}

void LoadSettings(QComboBox* voiceList) {
    // Cleared first, so a flag left from an earlier load cannot trigger the reload below.
    repairedInMemory() = false;
    try {
        // The three steps run in this order, and an exception from any of them skips the rest and
        // is sorted by its number below.
        Settings() = ReadSettingsFile(modMain::SettingsPath);
        LoadAgent(Settings().Character);
        VoiceList::FillVoiceList(voiceList);
    } catch (...) {
        // Records the exception so that Err::Number and Err::Description (shown by RepairSettings)
        // describe it.
        Err::SetFromCurrentException();
        switch (Err::Number()) {
        case kOverflow:
        case kTypeMismatch:
        case kFileNotFound:
        case kPastEnd:
            // RepairSettings comes back with the flag set only when it could not write defaults;
            // otherwise it has ended the run and nothing more is loaded.
            RepairSettings();
            // The file could not be written: a restart would only repair again, so the
            // program goes on with the defaults in memory.
            if (repairedInMemory()) {
                // Separate Skips, so a failed character load does not keep the voice list from
                // filling.
                ErrorTrap::Skip([] { LoadAgent(Settings().Character); });
                ErrorTrap::Skip([&] { VoiceList::FillVoiceList(voiceList); });
            }
            break;
        case kCannotCreate:
        case kModuleMissing:
            SapiMissing();
            break;
        default:
            // Any other error: the file is overwritten with defaults before the report, so the
            // next start reads defaults.
            ErrorTrap::Skip([] { WriteDefaultSettings(); });
            modMain::ReportUnexpectedError(QStringLiteral("modSettings"),
                                           QStringLiteral("LoadSettings"));
            break;
        }
    }
}

void RepairSettings() {
    // Tells the user, then tries to write defaults. On success the program restarts through
    // run.exe and this run ends. On failure a second message is shown, Settings takes the defaults
    // and the flag tells LoadSettings to go on.
    platform::desktop::MessageBox::Show(
        modMain::MessageOwner(),
        QStringLiteral("Parlavox has encountered an critical error. The settings file is "
                       "missing or has become corrupted, The program will now try to fix this "
                       "problem and restart automatically. Click OK to continue.") +
            CRLF + CRLF + QStringLiteral("Error ID: ") + QString::number(Err::Number()) + CRLF +
            QStringLiteral("Description: ") + Err::Description(),
        16, QStringLiteral("Parlavox: Settings File Error"));
    if (!ErrorTrap::Skip([] { WriteDefaultSettings(); })) {
        platform::desktop::MessageBox::Show(
            modMain::MessageOwner(),
            QStringLiteral("Parlavox could not write the settings file") + CRLF +
                QDir::toNativeSeparators(modMain::SettingsPath) + CRLF + CRLF +
                Err::Description() + CRLF + CRLF +
                QStringLiteral("Parlavox goes on with the default settings; changes to them "
                               "cannot be kept until the folder can be written."),
            48, QStringLiteral("Parlavox: Settings File Error"));
        Settings() = DefaultSettings();
        repairedInMemory() = true;
        return;
    }
    modMain::StartProgram(QStringLiteral("run.exe"));
    EndProgram();
}

void LoadAgent(const QString& name) {
    using namespace platform::agent;
    const bool turnOff = name == QLatin1String("Turn Off");
    // Six steps run in order. A step that throws AgentErrorNumbers::NotLoaded is passed over and
    // the next one runs; other errors end the loop.
    int step = 1;
    while (step <= 6) {
        try {
            switch (step) {
            case 1:
                // The previous character is unloaded from key ID before the new one is loaded
                // under the same key.
                AgentHost::Agent1().Characters().Unload(QStringLiteral("ID"));
                break;
            case 2:
                AgentHost::Agent1().Characters().Load(
                    QStringLiteral("ID"),
                    turnOff ? ProgramFolder::Resolve(QStringLiteral("\\data\\updates\\turnoff.acs"))
                            : name + QStringLiteral(".acs"));
                break;
            case 3:
                AgentHost::SetCurrentCharacter(
                    AgentHost::Agent1().Characters().Character(QStringLiteral("ID")));
                break;
            case 4:
                if (turnOff)
                    AgentHost::CurrentCharacter().MoveTo(-100, -100);
                else
                    AgentHost::CurrentCharacter().MoveTo(30, 400);
                break;
            case 5:
                AgentHost::CurrentCharacter().Show();
                break;
            case 6:
                // Settings must already be read. A BalloonStyle that is not a number gives toInt
                // 0, the first style.
                speech::SetBalloonStyle(Settings().BalloonStyle.toInt());
                break;
            }
            // Only a step that returned normally advances here; the catch decides whether to pass
            // over or stop.
            ++step;
        } catch (...) {
            Err::SetFromCurrentException();
            const long number = Err::Number();
            if (number == AgentErrorNumbers::NotLoaded) {
                ++step;
                continue;
            }
            if (number == AgentErrorNumbers::ObjectNotSet) {
                platform::desktop::MessageBox::Show(
                    modMain::MessageOwner(),
                    QStringLiteral("Your system doesn't have 'MS Agent 2.0 Technology' update "
                                   "installed or it has become corrupted. MS Agent 2.0 comes "
                                   "preinstalled with Windows 2000, ME, XP, Office 2000, Office "
                                   "XP.") +
                        CRLF + CRLF +
                        QStringLiteral("Click OK to let the program update your computer. The "
                                       "Program will then now exit and restart automatically, "
                                       "Please wait about a minute.") +
                        CRLF + CRLF +
                        QStringLiteral("If you receive this error message again then please "
                                       "reinstall Parlavox.") +
                        CRLF + CRLF + QStringLiteral("Error ID: ") + QString::number(number),
                    48, QStringLiteral("System Component: MS Agent 2.0 Not Found"));
                modMain::StartProgram(QStringLiteral("data\\updates\\MSagent.exe /Q"));
                modMain::StartProgram(QStringLiteral("run.exe"));
                EndProgram();
                return;
            }
            if (number == AgentErrorNumbers::FileNotFound ||
                number == AgentErrorNumbers::PathNotFound) {
                // Defaults are written so the restarted run asks for rodovo again.
                ErrorTrap::Skip([] { WriteDefaultSettings(); });
                ErrorTrap::Skip([] {
                    const QString folder = CharacterFolder::Path();
                    QDir().mkpath(folder);
                    // QFile::copy does not overwrite, so any old copy is removed first.
                    QFile::remove(folder + QStringLiteral("rodovo.acs"));
                    QFile::copy(
                        ProgramFolder::Resolve(QStringLiteral("\\data\\updates\\rodovo.acs")),
                        folder + QStringLiteral("rodovo.acs"));
                });
                platform::desktop::MessageBox::Show(
                    modMain::MessageOwner(),
                    QStringLiteral("An Important File is Missing, The program will now try to "
                                   "fix this problem. If you receive this error again then "
                                   "please reinstall Parlavox. The program will now close and "
                                   "restart automatically."),
                    48, modMain::ProductName);
                modMain::StartProgram(QStringLiteral("run.exe"));
                EndProgram();
                return;
            }
            // Any other error is reported, and the remaining steps are abandoned.
            modMain::ReportUnexpectedError(QStringLiteral("modSettings"),
                                           QStringLiteral("LoadAgent"));
            return;
        }
    }
}

void EndProgram() {
    // When a hook is set, only the hook runs and the event loop is left as it is.
    if (endHook()) {
        endHook()();
        return;
    }
    // The event loop ends right away and the program with it; the restart helper has
    // already started the next run.
    QCoreApplication::exit(0);
}

void SetEndProgram(std::function<void()> end) {
    // Passing an empty function restores the plain exit, since EndProgram tests whether the hook
    // is empty.
    endHook() = std::move(end);
}

} // namespace modSettings
