// The Dictionary page: its design and wiring, the lookup, the result browser WB1's events
// and the clicks inside a shown definition.
#include "pages/dictionary/DictionaryPage.h"

#include "core/Err.h"
#include "core/ErrorTrap.h"
#include "core/ProgramFolder.h"
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "host/PageHost.h"
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/clsDiction.h"
#include "pages/dictionary/frmCache.h"
#include "platform/browser/InetControl.h"
#include "platform/browser/WebBrowser.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/agent/AgentCharacter.h"
#include "speech/AgentHost.h"
#include "speech/SpeechTags.h"
#include "widgets/FocusReturn.h"
#include "widgets/PageDesign.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <corvel/Corvel.h>

using namespace PageDesign;
using platform::browser::WebBrowser;

namespace {

constexpr long AgentBusyError = 0x80042003L;

// The editor box: the meaning appended at the end of its text, or the whole text replaced.
void WriteToEditorBox(platform::richtext::RichTextBox& editor, const QString& text, bool append) {
    if (!append) {
        editor.SetText(text);
        return;
    }
    editor.SetSelStart(editor.TextLength());
    editor.SetSelText(text);
}

// Only spaces count as the word's outer blanks.
QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString NoResultsPage() {
    return ProgramFolder::Resolve(QStringLiteral("\\data\\misc\\NoResults.htm"));
}

} // namespace

DictionaryPage::DictionaryPage(PageHost& host, QWidget* page) : Page(page), host_(host) {
    Line1[8] = NewLine(page, 15);
    Label1[8] = NewLabel(page, QStringLiteral("Word to Lookup:"), 0, 60, 3000);
    Text3 = Place(new QLineEdit(page), 0, 330, 3055, 315);
    Text3->setObjectName(QStringLiteral("Text3"));
    Label1[8]->setBuddy(Text3); // the box's name for screen readers
    ButtonRow(page, "Corvel3", {{0, 1560}, {1, 975}, {2, 975}, {3, 1110}}, 3120, 300, Corvel3);
    Line1[7] = NewLine(page, 780);
    Label1[9] = NewLabel(page, QStringLiteral("Result:"), 0, 840, 2000);
    WB1 = Place(new QWidget(page), 0, 1110, kPageWidth, 4312);
    WB1->setObjectName(QStringLiteral("WB1"));
    Label1[9]->setBuddy(WB1); // the result's name for screen readers
    ButtonRow(page, "Corvel3", {{4, 1020}, {5, 1020}, {6, 1020}, {7, 1560}, {8, 1680}, {9, 1080}},
              0, 5547, Corvel3);
}

DictionaryPage::~DictionaryPage() = default;

void DictionaryPage::ConnectHandlers() {
    for (int i = 0; i < Corvel3.size(); ++i)
        connect(Corvel3[i], &corvel::Corvel::Click, this, [this, i] { Corvel3_Click(i); });
    WebBrowser* wb1 = &Browser();
    connect(wb1, &WebBrowser::BeforeNavigate2, this, [this] { WB1_BeforeNavigate2(); });
    connect(wb1, &WebBrowser::NavigateComplete2, this, [this] { WB1_NavigateComplete2(); });
    connect(wb1, &WebBrowser::DownloadBegin, this, [this] { WB1_DownloadBegin(); });
    connect(wb1, &WebBrowser::DocumentComplete, this, [this] { WB1_DocumentComplete(); });
    connect(wb1, &WebBrowser::ProgressChange, this,
            [this](int progress, int progressMax) { WB1_ProgressChange(progress, progressMax); });
}

void DictionaryPage::ConnectBoxHandlers() {
    // Enter reaches the handler once the box has taken the key: a balloon tip shown from
    // it watches the box's keys, and a watcher added while the box's watchers run would
    // be handed the same key again, and show the balloon again, without end.
    connect(Text3, &QLineEdit::returnPressed, this, [this] { Text3_KeyPress(13); });
}

WebBrowser& DictionaryPage::Browser() const {
    return *WebBrowser::In(WB1);
}

platform::browser::InetControl& DictionaryPage::Inet1() {
    if (!inet1_)
        inet1_ = new platform::browser::InetControl(this);
    return *inet1_;
}

QString DictionaryPage::DictionaryHost() {
    if (dictionaryHost_.isNull())
        dictionaryHost_ = ServiceAddresses().DictionaryHost();
    return dictionaryHost_;
}

void DictionaryPage::Text3_KeyPress(int KeyAscii) {
    if (KeyAscii == 13)
        Corvel3_Click(0);
}

void DictionaryPage::SetProgress(int value) {
    host_.ProgressBar(0)->setValue(value);
}

void DictionaryPage::Corvel3_Click(int Index) {
    // The character's "busy" error skips one step; any other error ends the handler.
    bool failed = false;
    const auto guarded = [&](auto&& body) {
        if (failed)
            return;
        try {
            body();
        } catch (...) {
            Err::SetFromCurrentException();
            if (Err::Number() == AgentBusyError)
                return;
            failed = true;
            modMain::ReportUnexpectedError(QStringLiteral("Form1"), QStringLiteral("Corvel3_Click"));
        }
    };

    guarded([&] { host_.SetBusy(true); });
    if (Index == 0) {
        guarded([&] { Lookup(); });
        return;
    }
    guarded([&] {
        switch (Index) {
        case 1:
            Browser().GoBack();
            break;
        case 2:
            StopFetch();
            break;
        case 3:
            Browser().GoForward();
            break;
        case 4:
            ReadMeaning();
            break;
        case 5:
            host_.StopSpeaking();
            break;
        case 6: {
            WebBrowser& wb1 = Browser();
            wb1.ExecWB(WebBrowser::OLECMDID_SELECTALL, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER);
            wb1.ExecWB(WebBrowser::OLECMDID_COPY, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER);
            wb1.ExecWB(WebBrowser::OLECMDID_CLEARSELECTION,
                       WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER);
            break;
        }
        case 7:
            SendToEditor(true);
            break;
        case 8:
            SendToEditor(false);
            break;
        case 9:
            frmCache::ShowFor(*this);
            break;
        default:
            break;
        }
    });
    guarded([&] {
        SyncWordFromPage = true;
        host_.SetBusy(false);
    });
}

void DictionaryPage::Lookup() {
    SyncWordFromPage = false;
    const QString typed = Text3->text();
    if (typed.isEmpty()) {
        host_.SetBusy(false);
        const QString hint = QStringLiteral("Before you can lookup the dictionary you need to type a word");
        // The balloon points at the word box itself, not below it as the host's hints do.
        if (modMain::IsXPPlus) {
            modMain::ShowBalloonTip(Text3, modMain::ProductName, hint);
        } else {
            host_.ShowMsg(hint + QLatin1Char('.'), 64, modMain::ProductName);
            Text3->setFocus();
        }
        return;
    }

    // The stored document of exactly this word, if any: the typed text is a name in the
    // folder, never a path or a pattern.
    const QString stored = DefinitionStore::StoredDocument(typed);
    if (!stored.isEmpty() &&
        host_.ShowMsg(QStringLiteral("Meaning of this word is available offline from the "
                                     "history, would you like to view it from the history?"),
                      36, modMain::ProductName) == 6) {
        Browser().Navigate(stored);
        SetLookupBusy(false);
        return;
    }

    modMain::PlaySoundFile(QStringLiteral("start.wav"));
    SetProgress(40);
    SetLookupBusy(true);

    const QString word = TrimSpaces(typed);
    if (word.isEmpty()) {
        SetLookupBusy(false);
        return;
    }
    const QString result = clsDiction(Inet1(), DictionaryHost()).OpenDefinition(word);
    ShowDefinition(result, true);
}

void DictionaryPage::ShowDefinition(const QString& result, bool fromButton) {
    if (result == clsDiction::NoResults) {
        Browser().Navigate(NoResultsPage());
        if (fromButton)
            SetProgress(60);
    } else if (!result.isEmpty() && QFileInfo::exists(result)) {
        Browser().Navigate2(result);
        SetProgress(100);
        modMain::PlaySoundFile(QStringLiteral("done.wav"));
    }
    SetLookupBusy(false);
}

void DictionaryPage::CancelTransfer() {
    if (inet1_)
        inet1_->Cancel();
}

void DictionaryPage::StopFetch() {
    CancelTransfer();
    SetProgress(0);
    Browser().Navigate(QStringLiteral("about:blank"));
    Corvel3[0]->setEnabled(true);
    host_.ShowStatus(QStringLiteral("Canceled..."), false);
}

QString DictionaryPage::BodyText() const {
    return Browser().Document().body().innerText();
}

void DictionaryPage::ReadMeaning() {
    QString text = BodyText();
    text.replace(QLatin1Char('|'), QLatin1Char(' '));
    RTBTemp->SetText(text);
    const QString buffer = RTBTemp->Text();
    if (buffer.isEmpty()) {
        host_.ShowFieldHint(WB1, QStringLiteral("There is no text to read."));
        return;
    }
    // The words are marked in the meaning as they are heard.
    host_.Speak(SpeechTags::Prefix() + buffer, WB1);
}

void DictionaryPage::SendToEditor(bool append) {
    if (Browser().LocationName() == QStringLiteral("NoResults"))
        return;
    if (platform::richtext::RichTextBox* editor = host_.EditorBox())
        WriteToEditorBox(*editor, BodyText(), append);
}

void DictionaryPage::WB1_BeforeNavigate2() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("wb1_BeforeNavigate2"), [&] {
        Browser().setOffline(true);
        Browser().setSilent(true);
    });
}

void DictionaryPage::WB1_NavigateComplete2() {
    // Clicks are taken over on the document now shown; at BeforeNavigate2 the old one
    // still is.
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("wb1_BeforeNavigate2"), [&] {
        QPointer<DictionaryPage> self(this);
        Browser().Document().setOnClick(
            [self] { return self ? self->mdocDocument_onclick() : false; });
    });
}

void DictionaryPage::WB1_DownloadBegin() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("WB1_DownloadBegin"), [&] {
        Browser().setOffline(true);
        Browser().setSilent(true);
    });
}

void DictionaryPage::WB1_DocumentComplete() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("WB1_DocumentComplete"), [&] {
        Browser().setSilent(true);
        Browser().setOffline(true);
        if (SyncWordFromPage)
            Text3->setText(Browser().LocationName());
    });
}

void DictionaryPage::WB1_ProgressChange(int progress, int progressMax) {
    ErrorTrap::Skip([&] {
        SetProgress(0);
        if (progressMax == 0)
            return;
        const float percent = float(progress) / float(progressMax) * 100.0f;
        if (percent >= 0.0f && percent <= 100.0f)
            SetProgress(int(percent));
    });
}

bool DictionaryPage::mdocDocument_onclick() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("mdocDocument_onclick"), [&] {
        SyncWordFromPage = false;
        const platform::browser::HtmlElement element = Browser().Document().activeElement();
        const QString href = element.isNull() ? QString() : element.getAttribute(QStringLiteral("HREF"));
        const QString H = href.toUpper();
        const QString shownWord = Text3->text();
        QPointer<DictionaryPage> self(this);

        if (H.contains(QStringLiteral("PRONKEY.HTML"))) {
            if (element.innerText() == QStringLiteral("Pronunciation Key"))
                modMain::OpenHelpTopic(QStringLiteral("files/prokey.htm"));
        } else if (H.contains(QStringLiteral("SEARCHTIPS.HTML"))) {
            modMain::OpenHelpTopic(QStringLiteral("files/tips.htm"));
        } else if (H.contains(shownWord.toUpper() + QStringLiteral("%3D"))) {
            // The word is said as it stands, without the reading gesture of a reading.
            platform::agent::AgentCharacter& character = AgentHost::CurrentCharacter();
            character.StopAll();
            character.Speak(shownWord + QStringLiteral(" \\Spd=80\\\"") + shownWord.toUpper() +
                            QLatin1Char('"'));
        } else if (H.contains(QStringLiteral("Q="))) {
            // One fetch at a time: a click while one runs would only find the download
            // control busy and show "no result" for a word that has one.
            if (Inet1().StillExecuting())
                return;
            const QString word = element.innerHTML();
            // The lookup runs once the click has been handled, outside the view's own
            // mouse handling.
            QTimer::singleShot(0, this, [self, word] {
                if (self)
                    self->LookupLinkedWord(word);
            });
        } else if (!href.isEmpty()) {
            const QUrl address = Browser().Document().baseURL().resolved(QUrl(href));
            QTimer::singleShot(0, this, [self, address] {
                if (self)
                    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("mdocDocument_onclick"),
                                     [&] { self->Browser().Navigate2(address.toString()); });
            });
        }
    });
    return false;
}

void DictionaryPage::LookupLinkedWord(const QString& word) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("mdocDocument_onclick"), [&] {
        modMain::PlaySoundFile(QStringLiteral("start.wav"));
        SetProgress(40);
        Text3->setText(word);
        SetLookupBusy(true);
        const QString result = clsDiction(Inet1(), DictionaryHost()).OpenDefinition(word);
        ShowDefinition(result, false);
    });
}

void DictionaryPage::SetLookupBusy(bool busy) {
    SetEnabledKeepingFocus({Text3, Corvel3[0], Corvel3[1], Corvel3[3]}, !busy, focusBeforeBusy_);
    // The pointer follows the shared busy state, so it is set in one place.
    host_.SetBusy(busy);
    host_.ShowStatus(busy ? QStringLiteral("Looking Dictionary, Please Wait...")
                          : QStringLiteral("Lookup Completed..."),
                     busy);
}
