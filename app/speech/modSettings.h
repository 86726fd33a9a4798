#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QComboBox;

// The settings file: nine quoted, comma-separated text fields on one line, read once at
// start-up, written by Apply and Reset, and rebuilt from defaults when it is damaged.
namespace modSettings {

struct SettingsRecord {
    QString Character, AgentOn, BalloonStyle, Speed, Pitch, Volume, Voice, ModeId, Spare;
    bool operator==(const SettingsRecord&) const = default;
};

// The record held for the whole run.
SettingsRecord& Settings();
// What a new file holds.
SettingsRecord DefaultSettings();

// The file's one line, with CR LF.
QByteArray FormatSettings(const SettingsRecord& record);
// The first nine fields of the file's text; raises 62 when there are fewer.
SettingsRecord ParseSettings(const QByteArray& content);
// Raises 53 when the file does not exist.
SettingsRecord ReadSettingsFile(const QString& path);

// Rewrite the whole file at SettingsPath; failures reach the caller.
void WriteSettings();
void WriteDefaultSettings();

// Reads the file, loads the character and fills the voice list, with the repair paths.
void LoadSettings(QComboBox* voiceList);
// The damaged-file path: message, default file, restart, end. When the default file cannot
// be written it says so once and puts the defaults in memory instead of restarting.
void RepairSettings();

// Loads the character by name ("Turn Off" for the invisible one), with its repair paths.
void LoadAgent(const QString& name);

// Ends the program after a repair has started the restart helper: the event loop is left
// at once. Tests replace it to record the end.
void EndProgram();
void SetEndProgram(std::function<void()> end);

} // namespace modSettings
