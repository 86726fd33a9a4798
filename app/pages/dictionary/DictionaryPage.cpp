#include "pages/dictionary/DictionaryPage.h"

#include "core/Err.h"
#include "core/ErrorTrap.h"
#include "core/ProgramFolder.h"
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/clsDiction.h"
#include "forms/Form1.h"
#include "pages/dictionary/frmCache.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/browser/InetControl.h"
#include "platform/browser/WebBrowser.h"
#include "platform/richtext/RichTextBox.h"
#include "widgets/Twips.h"
#include "speech/AgentHost.h"
#include "speech/SpeechTags.h"
#include "speech/modMainSpeech.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <corvel/Corvel.h>

using platform::browser::WebBrowser;

namespace {

constexpr long AgentBusyError = 0x80042003L;

// The editor box: the meaning appended at the end of its text, or the whole text replaced.
void WriteToEditorBox(Form1& form, const QString& text, bool append) {
    platform::richtext::RichTextBox& editor = *form.EditorBox();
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

DictionaryPage& DictionaryPage::Of(Form1& form) {
    if (auto* existing = form.findChild<DictionaryPage*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new DictionaryPage(form);
}

DictionaryPage::DictionaryPage(Form1& form)
    : QObject(&form), form_(form), wb1_(WebBrowser::In(form.WB1)),
      inet1_(new platform::browser::InetControl(this)),
      host_(ServiceAddresses().DictionaryHost()) {
    connect(wb1_, &WebBrowser::BeforeNavigate2, this, [this] { WB1_BeforeNavigate2(); });
    connect(wb1_, &WebBrowser::NavigateComplete2, this, [this] { WB1_NavigateComplete2(); });
    connect(wb1_, &WebBrowser::DownloadBegin, this, [this] { WB1_DownloadBegin(); });
    connect(wb1_, &WebBrowser::DocumentComplete, this,
            [this](QObject* frame, const QString&) { WB1_DocumentComplete(frame); });
    connect(wb1_, &WebBrowser::ProgressChange, this,
            [this](int progress, int progressMax) { WB1_ProgressChange(progress, progressMax); });
    // The page shown now gets the click handling as well.
    if (!wb1_->Document().isNull())
        WB1_NavigateComplete2();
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

    guarded([] { modMain::SetBusy(true); });
    if (Index == 0) {
        guarded([&] { Lookup(); });
        return;
    }
    guarded([&] {
        switch (Index) {
        case 1:
            wb1_->GoBack();
            break;
        case 2:
            StopFetch();
            break;
        case 3:
            wb1_->GoForward();
            break;
        case 4:
            ReadMeaning();
            break;
        case 5:
            AgentHost::CurrentCharacter().StopAll();
            break;
        case 6:
            wb1_->ExecWB(WebBrowser::OLECMDID_SELECTALL, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER);
            wb1_->ExecWB(WebBrowser::OLECMDID_COPY, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER);
            wb1_->ExecWB(WebBrowser::OLECMDID_CLEARSELECTION,
                         WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER);
            break;
        case 7:
            SendToEditor(true);
            break;
        case 8:
            SendToEditor(false);
            break;
        case 9:
            frmCache::ShowFor(form_);
            break;
        default:
            break;
        }
    });
    guarded([&] {
        form_.SyncWordFromPage = true;
        modMain::SetBusy(false);
    });
}

void DictionaryPage::Lookup() {
    form_.SyncWordFromPage = false;
    const QString typed = form_.Text3->text();
    if (typed.isEmpty()) {
        modMain::SetBusy(false);
        const QString hint = QStringLiteral("Before you can lookup the dictionary you need to type a word");
        if (modMain::IsXPPlus) {
            modMain::ShowBalloonTip(form_.Text3, modMain::ProductName, hint);
        } else {
            modMain::ShowMsg(hint + QLatin1Char('.'), 64, modMain::ProductName);
            form_.Text3->setFocus();
        }
        return;
    }

    // The stored document of exactly this word, if any: the typed text is a name in the
    // folder, never a path or a pattern.
    const QString stored = DefinitionStore::StoredDocument(typed);
    if (!stored.isEmpty() &&
        modMain::ShowMsg(QStringLiteral("Meaning of this word is available offline from the "
                                        "history, would you like to view it from the history?"),
                         36, modMain::ProductName) == 6) {
        wb1_->Navigate(stored);
        modMain::SetLookupBusy(false);
        return;
    }

    modMain::PlaySoundFile(QStringLiteral("start.wav"));
    form_.ProgressBar1->setValue(40);
    modMain::SetLookupBusy(true);

    const QString word = TrimSpaces(typed);
    if (word.isEmpty()) {
        modMain::SetLookupBusy(false);
        return;
    }
    const QString result = clsDiction(*inet1_, host_).OpenDefinition(word);
    ShowDefinition(result, true);
}

void DictionaryPage::ShowDefinition(const QString& result, bool fromButton) {
    if (result == clsDiction::NoResults) {
        wb1_->Navigate(NoResultsPage());
        if (fromButton)
            form_.ProgressBar1->setValue(60);
    } else if (!result.isEmpty() && QFileInfo::exists(result)) {
        wb1_->Navigate2(result);
        form_.ProgressBar1->setValue(100);
        modMain::PlaySoundFile(QStringLiteral("done.wav"));
    }
    modMain::SetLookupBusy(false);
}

void DictionaryPage::CancelTransfer() {
    inet1_->Cancel();
}

void DictionaryPage::StopFetch() {
    CancelTransfer();
    form_.ProgressBar1->setValue(0);
    wb1_->Navigate(QStringLiteral("about:blank"));
    form_.Corvel3[0]->setEnabled(true);
    form_.ShowStatus(QStringLiteral("Canceled..."), false);
}

QString DictionaryPage::BodyText() const {
    return wb1_->Document().body().innerText();
}

void DictionaryPage::ReadMeaning() {
    QString text = BodyText();
    text.replace(QLatin1Char('|'), QLatin1Char(' '));
    form_.RTBTemp->SetText(text);
    const QString buffer = form_.RTBTemp->Text();
    if (buffer.isEmpty()) {
        const QString notice = QStringLiteral("There is no text to read.");
        if (!modMain::IsXPPlus) {
            modMain::ShowMsg(notice, 64, modMain::ProductName);
            return;
        }
        QWidget* container = form_.txtBall->parentWidget();
        const QPoint at = container->mapFromGlobal(form_.WB1->mapToGlobal(QPoint(0, 0)));
        Twips::SetLeft(form_.txtBall, 2215);
        Twips::SetTop(form_.txtBall, Twips::FromPixels(container, at.y()) + 240);
        modMain::ShowBalloonTip(form_.txtBall, modMain::ProductName, notice);
        return;
    }
    modMain::SpeakText(SpeechTags::Prefix() + buffer);
}

void DictionaryPage::SendToEditor(bool append) {
    if (wb1_->LocationName() == QStringLiteral("NoResults"))
        return;
    WriteToEditorBox(form_, BodyText(), append);
}

void DictionaryPage::WB1_BeforeNavigate2() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("wb1_BeforeNavigate2"), [&] {
        wb1_->setOffline(true);
        wb1_->setSilent(true);
    });
}

void DictionaryPage::WB1_NavigateComplete2() {
    // Clicks are taken over on the document now shown; at BeforeNavigate2 the old one
    // still is.
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("wb1_BeforeNavigate2"), [&] {
        QPointer<DictionaryPage> self(this);
        wb1_->Document().setOnClick([self] { return self ? self->mdocDocument_onclick() : false; });
    });
}

void DictionaryPage::WB1_DownloadBegin() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("WB1_DownloadBegin"), [&] {
        wb1_->setOffline(true);
        wb1_->setSilent(true);
    });
}

void DictionaryPage::WB1_DocumentComplete(QObject*) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("WB1_DocumentComplete"), [&] {
        wb1_->setSilent(true);
        wb1_->setOffline(true);
        if (form_.SyncWordFromPage)
            form_.Text3->setText(wb1_->LocationName());
    });
}

void DictionaryPage::WB1_ProgressChange(int progress, int progressMax) {
    ErrorTrap::Skip([&] {
        form_.ProgressBar1->setValue(0);
        if (progressMax == 0)
            return;
        const float percent = float(progress) / float(progressMax) * 100.0f;
        if (percent >= 0.0f && percent <= 100.0f)
            form_.ProgressBar1->setValue(int(percent));
    });
}

bool DictionaryPage::mdocDocument_onclick() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("mdocDocument_onclick"), [&] {
        form_.SyncWordFromPage = false;
        const platform::browser::HtmlElement element = wb1_->Document().activeElement();
        const QString href = element.isNull() ? QString() : element.getAttribute(QStringLiteral("HREF"));
        const QString H = href.toUpper();
        const QString shownWord = form_.Text3->text();
        QPointer<DictionaryPage> self(this);

        if (H.contains(QStringLiteral("PRONKEY.HTML"))) {
            if (element.innerText() == QStringLiteral("Pronunciation Key"))
                modMain::OpenHelpTopic(QStringLiteral("files/prokey.htm"));
        } else if (H.contains(QStringLiteral("SEARCHTIPS.HTML"))) {
            modMain::OpenHelpTopic(QStringLiteral("files/tips.htm"));
        } else if (H.contains(shownWord.toUpper() + QStringLiteral("%3D"))) {
            platform::agent::AgentCharacter& character = AgentHost::CurrentCharacter();
            character.StopAll();
            character.Speak(shownWord + QStringLiteral(" \\Spd=80\\\"") + shownWord.toUpper() +
                            QLatin1Char('"'));
        } else if (H.contains(QStringLiteral("Q="))) {
            // One fetch at a time: a click while one runs would only find the download
            // control busy and show "no result" for a word that has one.
            if (inet1_->StillExecuting())
                return;
            const QString word = element.innerHTML();
            // The lookup runs once the click has been handled, outside the view's own
            // mouse handling.
            QTimer::singleShot(0, this, [self, word] {
                if (self)
                    self->LookupLinkedWord(word);
            });
        } else if (!href.isEmpty()) {
            const QUrl address = wb1_->Document().baseURL().resolved(QUrl(href));
            QTimer::singleShot(0, this, [self, address] {
                if (self)
                    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("mdocDocument_onclick"),
                                     [&] { self->wb1_->Navigate2(address.toString()); });
            });
        }
    });
    return false;
}

void DictionaryPage::LookupLinkedWord(const QString& word) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("mdocDocument_onclick"), [&] {
        modMain::PlaySoundFile(QStringLiteral("start.wav"));
        form_.ProgressBar1->setValue(40);
        form_.Text3->setText(word);
        modMain::SetLookupBusy(true);
        const QString result = clsDiction(*inet1_, host_).OpenDefinition(word);
        ShowDefinition(result, false);
    });
}

namespace modMain {

void SetLookupBusy(bool busy) {
    Form1* form = MainForm();
    if (!form)
        return;
    form->Text3->setEnabled(!busy);
    for (int index : {0, 1, 3})
        form->Corvel3[index]->setEnabled(!busy);
    // The pointer follows the shared busy state, so it is set in one place.
    SetBusy(busy);
    form->ShowStatus(busy ? QStringLiteral("Looking Dictionary, Please Wait...")
                          : QStringLiteral("Lookup Completed..."),
                     busy);
}

} // namespace modMain
