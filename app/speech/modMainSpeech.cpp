/*
 * Shared speech routines that drive the host's current agent character: listing character files,
 * choosing balloon styles, speaking and stopping, marking the words being read in the widget they
 * came from, and showing a message balloon while its prompt is spoken. GetCharacters runs under
 * ErrorTrap::Guard. In PresentMessage the speaking, stopping and style restoring each run under
 * ErrorTrap::Skip.
 */
#include "speech/modMainSpeech.h"

#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/CharacterFolder.h"
#include "platform/agent/MessageBalloon.h"
#include "widgets/TextBox.h"
#include "widgets/Twips.h"
#include "speech/AgentHost.h"
#include "speech/SpeechTags.h"
#include "speech/SpokenWordMark.h"
#include "speech/VoiceList.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace speech {

namespace {
// SetBalloonStyle indexes this table with 0 to 3 and passes the value unchanged to the balloon's
// SetStyle.
constexpr quint32 BalloonStyles[] = {0x021C0000, 0x041C000D, 0x0850000D, 0x1C1C000D};
}

QString CharacterNameOf(const QString& fileName) {
    // Matching is done on the lower-cased name, so MERLIN.ACS and merlin.acs both give Merlin;
    // everything from the first ".acs" on is dropped.
    const QString lower = fileName.toLower();
    const qsizetype cut = lower.indexOf(QStringLiteral(".acs"));
    if (cut < 0)
        return {};
    QString name = lower.left(cut);
    // Upper-cases the first letter and each letter after white space: "the genie.acs" is cut to
    // "the genie" and gives "The Genie".
    bool wordStart = true;
    for (QChar& c : name) {
        if (wordStart)
            c = c.toUpper();
        wordStart = c.isSpace();
    }
    return name;
}

void GetCharacters(QComboBox* list) {
    ErrorTrap::Guard(QStringLiteral("modMain"), QStringLiteral("GetCharacters"), [&] {
        list->clear();
        // The user's own characters and the installed ones, one entry per name.
        const QStringList files = platform::agent::CharacterFolder::List();
        for (const QString& file : files) {
            const QString name = CharacterNameOf(QFileInfo(file).fileName());
            // A file name without ".acs" raises error 5, which ends the listing with only the
            // entries added so far and no "Turn Off".
            if (name.isEmpty())
                Err::Raise(5, QStringLiteral("Invalid procedure call or argument"),
                           QStringLiteral("modMain"));
            list->addItem(name);
        }
        // Always the last entry; LoadAgent compares against this exact text.
        list->addItem(QStringLiteral("Turn Off"));
    });
}

void SetBalloonStyle(int style) {
    if (style < 0 || style > 3)
        return;
    AgentHost::CurrentCharacter().Balloon().SetStyle(BalloonStyles[style]);
}

bool SpeakText(const QString& text, const QComboBox* voiceList) {
    if (!VoiceList::HasEngine(voiceList))
        return false;
    platform::agent::AgentCharacter& c = AgentHost::CurrentCharacter();
    c.StopAll();
    c.Show();
    c.Play(QStringLiteral("read"));
    c.Speak(text);
    return true;
}

QString EditorTextToRead(platform::richtext::RichTextBox& editor, bool selection,
                         const QString& lead) {
    QString text = lead;
    // QTextCursor::selectedText returns line breaks as U+2029 paragraph separators; they become CR
    // LF.
    if (selection)
        text += editor.textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                           QStringLiteral("\r\n"));
    else
        editor.AppendText(text);
    return text;
}

void FollowReading(QObject* owner, QWidget* source, int from) {
    SpokenWordMark& mark = SpokenWordMark::Of(owner);
    if (!source) {
        mark.End();
        return;
    }
    // Follow gets the raw pointer; SpokenWordMark keeps it in a QPointer.
    platform::agent::AgentCharacter* character = AgentHost::CurrentCharacterPointer().get();
    mark.Follow(source, from, character);
}

void StopReading() {
    AgentHost::CurrentCharacter().StopAll();
}

short PresentMessage(const QString& prompt, int code, const QString& title) {
    // Style 0 is used while the message is up; the saved style from Settings is put back
    // afterwards.
    SetBalloonStyle(0);
    platform::agent::AgentCharacter* character = AgentHost::CurrentCharacterPointer().get();
    // The speech starts before the balloon is shown and is stopped once Show has returned the
    // user's choice.
    ErrorTrap::Skip([&] { AgentHost::CurrentCharacter().Speak(SpeechTags::Prefix() + prompt); });
    const int result = platform::agent::MessageBalloon().Show(prompt, code, title, character);
    ErrorTrap::Skip([] { AgentHost::CurrentCharacter().StopAll(); });
    ErrorTrap::Skip([] { SetBalloonStyle(modSettings::Settings().BalloonStyle.toInt()); });
    // The balloon's int result is narrowed to short for the caller.
    return short(result);
}

} // namespace speech
