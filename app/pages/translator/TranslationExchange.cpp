/*
 * Runs the Translator page's requests by driving a hidden browser through the service's web form.
 * Translate checks the inputs and the connection in order, stores the source in PendingText,
 * disables the inputs and opens the home page. After that, the browser's completions of the main
 * frame move the request on: the first fills and submits the form, a later one reads the result
 * into Text2, and a load that failed ends in FailTranslation. RequestActive, PendingText,
 * failedLoad_ and waitingForService_ are the state these handlers share, and StopRequest clears
 * the first and last so that late events and waits do nothing.
 */
#include "pages/translator/TranslationExchange.h"

#include "core/Err.h"
#include "core/ErrorTrap.h"
#include "core/LocalService.h"
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "host/PageHost.h"
#include "pages/translator/TranslatorPage.h"
#include "widgets/FocusReturn.h"
#include "widgets/TextBox.h"
#include "translation/Connectivity.h"
#include "translation/WordCount.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QTextCursor>
#include <QTextEdit>
#include <corvel/Corvel.h>
#include <platform/NumberedError.h>
#include <platform/browser/WebBrowser.h>
#include <platform/richtext/RichTextBox.h>
#include <platform/desktop/Clipboard.h>
#include <utility>

using platform::browser::WebBrowser;

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr long AgentBusyError = 0x80042003L; // the character was busy presenting a message

// Runs one step of a handler whose trap passes over the agent's busy error and reports
// any other failure. Returns false when the handler must leave.
template <typename Step> bool StepOf(const QString& procedure, Step&& step) {
    // A step that fails only with the busy error still returns true, so the handler carries on;
    // any other failure gives false.
    return ErrorTrap::Guard(QStringLiteral("Form1"), procedure, std::forward<Step>(step),
                            {AgentBusyError}) ||
           Err::Number() == AgentBusyError;
}

} // namespace

// The exchange is parented to the page, so the page owns and deletes it and
// TranslatorPage::Exchange finds it as a direct child. The four browser signals are what move a
// request forward after Translate has returned.
TranslationExchange::TranslationExchange(TranslatorPage& page)
    : QObject(&page), page_(page), host_(page.Host()), wb2_(WebBrowser::In(page.WB2)),
      homePage_(ServiceAddresses().TranslationHome()) {
    connect(wb2_, &WebBrowser::DownloadBegin, this, &TranslationExchange::WB2_DownloadBegin);
    connect(wb2_, &WebBrowser::DocumentComplete, this, &TranslationExchange::WB2_DocumentComplete);
    connect(wb2_, &WebBrowser::ProgressChange, this, &TranslationExchange::WB2_ProgressChange);
    connect(wb2_, &WebBrowser::NavigateError, this, &TranslationExchange::WB2_NavigateError);
}

void TranslationExchange::Translate() {
    const QString procedure = QStringLiteral("Translate");
    bool stop = false;
    // A body runs only while stop is clear. A body sets stop itself to abandon the request, and a
    // failed step sets it through StepOf, so every later step is skipped. The checks come first so
    // that a refused request has changed nothing.
    auto step = [&](auto&& body) {
        if (!stop && !StepOf(procedure, body))
            stop = true;
    };

    step([&] {
        if (!page_.Combo1->currentText().isEmpty())
            return;
        stop = true;
        page_.Combo1->setFocus();
        if (modMain::IsXPPlus)
            modMain::ShowBalloonTip(page_.Combo1, modMain::ProductName,
                                    QStringLiteral("Please first select a dictionary to use"));
        else
            modMain::ShowMsg(QStringLiteral("Please first select a dictionary to use."), 64);
    });
    step([&] {
        if (!page_.Text1->Text().isEmpty())
            return;
        stop = true;
        if (modMain::IsXPPlus) {
            modMain::ShowBalloonTip(
                page_.Text1, modMain::ProductName,
                QStringLiteral("Before you can translate you need to type some text"));
        } else {
            modMain::ShowMsg(QStringLiteral("Before you can translate you need to type some text."),
                             64);
            page_.Text1->setFocus();
        }
    });
    step([&] {
        // A count equal to WordLimit still passes; one word more stops the request with the hint
        // for that count.
        const int n = WordCounting::WordCount(page_.Text1->Text());
        if (n <= WordCounting::WordLimit)
            return;
        stop = true;
        if (modMain::IsXPPlus) {
            modMain::ShowBalloonTip(page_.Text1, modMain::ProductName,
                                    WordCounting::LimitHint(n, true));
        } else {
            modMain::ShowMsg(WordCounting::LimitHint(n, false), 64);
            page_.Text1->setFocus();
        }
    });
    step([&] {
        if (Connectivity::IsOnline())
            return;
        // An answer of 2 abandons the request; any other answer goes on with the connectivity
        // check failed.
        const short answer = modMain::ShowMsg(
            QStringLiteral("It appears that you are currently not connected to the internet. If "
                           "you are sure that you are online then click OK to continue.") +
                CRLF + CRLF +
                QStringLiteral("Solution: Connect to the Internet if you are not connected and "
                               "uncheck 'Work Offline' from the Internet Explorer's File menu."),
            65, QStringLiteral("Computer is Offline"));
        stop = answer == 2;
    });
    step([&] {
        if (!Connectivity::IsBrowserOffline())
            return;
        const short answer = modMain::ShowMsg(
            QStringLiteral("The program could not translate because Internet Explorer is "
                           "currently set to work offline. Please change this setting on your "
                           "browser\u2019s File menu, and then try translating again.") +
                CRLF + CRLF + QStringLiteral("Do you still wish to continue?"),
            68, QStringLiteral("Internet Explorer is Offline"));
        // Here an answer of 7 abandons the request; any other answer continues although the
        // browser is set to work offline.
        stop = answer == 7;
    });
    step([&] { modMain::PlaySoundFile(QStringLiteral("start.wav")); });
    // Stored before navigating, because a non-empty PendingText is what tells WB2_DocumentComplete
    // that the next main-frame page is the form to fill.
    step([&] { PendingText = page_.Text1->Text(); });
    step([&] { SetInputsEnabled(false); });
    step([&] {
        host_.ShowStatus(QStringLiteral("Connecting, Please Wait..."), true);
        SetHourglass(true);
    });
    step([&] { NavigateToHomePage(); });
    // Set last, so a request that failed at any earlier step stays inactive and Stop leaves it
    // alone; the later handlers check this flag before acting.
    step([&] { RequestActive = true; });
}

void TranslationExchange::NavigateToHomePage() {
    LocalService& service = LocalService::Instance();
    if (!service.IsPending()) {
        wb2_->Navigate(homePage_);
        return;
    }
    // The program has just started its service, which may not listen yet: the request
    // waits for it (the window stays usable, Stop ends the wait), a few seconds at most,
    // then goes out whatever the outcome, so a service that never came up still ends in
    // the failure path.
    waitingForService_ = true;
    service.WhenSettled(this, ServiceWaitMs, [this] {
        // std::exchange clears the flag and returns its old value. A wait ended by StopRequest,
        // which cleared the flag, therefore sends nothing, and the navigation goes out at most
        // once per wait.
        if (!std::exchange(waitingForService_, false))
            return;
        ErrorTrap::Skip([&] { wb2_->Navigate(homePage_); });
    });
}

void TranslationExchange::WB2_DownloadBegin() {
    // Each new download starts with no failure recorded, so an error from an earlier load cannot
    // mark this one.
    failedLoad_ = 0;
    ErrorTrap::Skip([&] { wb2_->setOffline(false); });
}

void TranslationExchange::WB2_NavigateError(QObject* frame, const QString&, int statusCode, bool*) {
    // Only the main frame's status is kept, so a failing sub-frame does not fail the request.
    if (frame == wb2_->Object())
        failedLoad_ = statusCode;
}

void TranslationExchange::WB2_DocumentComplete(QObject* frame, const QString&) {
    ErrorTrap::Skip([&] {
        wb2_->setSilent(true);
        wb2_->setOffline(false);
    });
    if (frame != wb2_->Object())
        return; // a sub-frame finished, not the page
    // Taken and reset together, so a recorded failure is acted on by one completion only.
    const long failed = std::exchange(failedLoad_, 0);
    // The first main-frame completion after Translate is the home page: the form is filled and
    // PendingText is cleared, so the next completion, the result page, reaches extraction. A
    // failed home-page load also takes this path, and FillTranslationForm then fails on the
    // missing form. After a Stop during the wait, the blank page's completion ends here too, where
    // the inactive request only clears the busy state.
    if (!PendingText.isEmpty()) {
        ErrorTrap::Skip(
            [&] { host_.ShowStatus(QStringLiteral("Translating, Please Wait..."), true); });
        ErrorTrap::Skip([&] { FillTranslationForm(PendingText); });
        PendingText.clear();
        return;
    }
    // The result page did not arrive: what shows is an error page, and there is no
    // translation to place.
    if (failed != 0 && RequestActive) {
        ErrorTrap::Skip([&] { FailTranslation(failed); });
        return;
    }
    ErrorTrap::Skip([&] { ExtractTranslation(); });
}

void TranslationExchange::WB2_ProgressChange(int progress, int progressMax) {
    ErrorTrap::Skip([&] {
        QProgressBar* bar = host_.ProgressBar(0);
        // The bar goes back to 0 first. It stays at 0 when progressMax is 0, which avoids the
        // division, or when the percentage lies outside the bar's range. For example, 30 of 120
        // gives 25.0, shown as 25.
        bar->setValue(0);
        if (progressMax == 0)
            return;
        const float percent =
            static_cast<float>(progress) / static_cast<float>(progressMax) * 100.0f;
        if (percent < bar->minimum() || percent > bar->maximum())
            return;
        bar->setValue(static_cast<int>(percent));
    });
}

void TranslationExchange::FillTranslationForm(const QString& text) {
    // An inactive request here was stopped while the home page loaded, so only the busy state is
    // cleared.
    if (!RequestActive) {
        host_.SetBusy(false);
        return;
    }
    // Lets queued events run before the page's elements are read.
    QCoreApplication::processEvents();
    try {
        const auto document = wb2_->Document();
        // The pair code goes into the first "lp" element and the source into the first "trtext"
        // element. Submitting loads the result page, whose completion reaches ExtractTranslation.
        auto pair = document.all(QStringLiteral("lp")).item(0);
        pair.setValue(PairCode);
        auto source = document.all(QStringLiteral("trtext")).item(0);
        source.setValue(text);
        document.all(QStringLiteral("frmTrText")).item(0).submit();
    } catch (const platform::NumberedError& e) {
        Err::SetFromCurrentException();
        // A page without the form means the service could not be reached; anything else
        // leaves the request waiting for Stop.
        if (e.Number() == 91)
            FailTranslation(e.Number());
    } catch (...) {
        Err::SetFromCurrentException();
    }
}

void TranslationExchange::ExtractTranslation() {
    // Ignores completions after Stop, such as the one for the blank page that StopRequest loads.
    if (!RequestActive)
        return;
    QString translated;
    // The result is the second "p" element (index 1). If reading it fails, translated stays empty
    // and the empty result is still placed.
    ErrorTrap::Skip(
        [&] { translated = wb2_->Document().all(QStringLiteral("p")).item(1).value(); });
    ErrorTrap::Skip([&] {
        const QCheckBox* clearPrevious = page_.Check1.value(0);
        // A missing option box counts as unchecked. When the box is unchecked and Text2 holds
        // text, the result is appended at its end after two line breaks.
        if ((clearPrevious && clearPrevious->isChecked()) || page_.Text2->Text().isEmpty()) {
            page_.Text2->SetText(translated);
        } else {
            page_.Text2->SetSelStart(page_.Text2->Text().size());
            page_.Text2->SetSelText(CRLF + CRLF + translated);
        }
    });
    ErrorTrap::Skip([&] { modMain::PlaySoundFile(QStringLiteral("done.wav")); });
    ErrorTrap::Skip([&] {
        const QCheckBox* autoRead = page_.Check1.value(1);
        if (autoRead && autoRead->isChecked())
            ReadResultAloud();
    });
    // Undoes what Translate did when sending: the inputs come back and the hourglass goes.
    ErrorTrap::Skip([&] {
        SetInputsEnabled(true);
        SetHourglass(false);
    });
    ErrorTrap::Skip([&] { host_.ShowStatus(QStringLiteral("Translation Completed..."), false); });
}

void TranslationExchange::StopRequest() {
    // The flags are cleared before anything else, so a pending service wait, the form filler and
    // the extractor all see the request as over. Loading about:blank then raises one more
    // completion, which those checks turn aside.
    RequestActive = false;
    waitingForService_ = false;
    ErrorTrap::Skip([&] { wb2_->Stop(); });
    ErrorTrap::Skip([&] { SetInputsEnabled(true); });
    ErrorTrap::Skip([&] { wb2_->Navigate2(QStringLiteral("about:blank")); });
    ErrorTrap::Skip([&] {
        SetHourglass(false);
        host_.ShowStatus(QStringLiteral("Translation Canceled..."), true);
    });
}

void TranslationExchange::Stop() {
    if (RequestActive)
        StopRequest();
}

void TranslationExchange::FailTranslation(long number) {
    SetHourglass(false);
    const QStringList lines = {
        QStringLiteral("An error has occurred while translating; the program was unable to make "
                       "connection to its translation server."),
        QStringLiteral("Error ID: ") + QString::number(number),
        QString(),
        QStringLiteral("This error may occur due to one of the following reasons:"),
        QStringLiteral("1. Firewall is blocking connection to Parlavox"),
        QStringLiteral("2. Translation server is down/offline due of Maintenance/Update"),
        QStringLiteral("3. You are not connected to the Internet"),
    };
    // The message shows first. StopRequest then sets the canceled status, which the failed status
    // right after replaces.
    modMain::ShowMsg(lines.join(CRLF), 16, QStringLiteral("Translation Failed"));
    StopRequest();
    host_.ShowStatus(QStringLiteral("Translation Failed..."), true);
    modMain::OpenTroubleshooting();
}

void TranslationExchange::Corvel1_Click(int Index) {
    // The Translate button runs outside the busy bracket, since Translate manages its own state.
    if (Index == 0) {
        Translate();
        return;
    }
    const QString procedure = QStringLiteral("Corvel1_Click");
    // The step results are ignored, so SetBusy(false) runs even when the action failed.
    auto guarded = [&](auto&& body) { StepOf(procedure, body); };
    guarded([&] { host_.SetBusy(true); });
    guarded([&] {
        switch (Index) {
        case 1:
            Stop();
            break;
        case 2:
            page_.Text1->SetText(QString());
            page_.Text2->SetText(QString());
            break;
        case 3:
            ReadResultAloud();
            break;
        case 4:
            page_.StopReading();
            break;
        case 5:
            platform::desktop::Clipboard::Clear();
            platform::desktop::Clipboard::SetText(page_.Text2->Text());
            break;
        case 6: {
            // Appends at the end of the editor box; case 7 instead replaces the editor's whole
            // text.
            QTextCursor end(host_.EditorBox()->document());
            end.movePosition(QTextCursor::End);
            host_.EditorBox()->setTextCursor(end);
            host_.EditorBox()->insertPlainText(page_.Text2->Text());
            break;
        }
        case 7:
            host_.EditorBox()->setPlainText(page_.Text2->Text());
            break;
        case 8:
            page_.OpenKeyBoard();
            break;
        case 9:
            page_.ShowFontOptions();
            break;
        default:
            break;
        }
    });
    guarded([&] { host_.SetBusy(false); });
}

void TranslationExchange::ReadResultAloud() {
    page_.ReadTranslation();
}

void TranslationExchange::SetInputsEnabled(bool enabled) {
    // Covers the first button, the pair list and both boxes; an empty button list passes a null in
    // that slot. focusBeforeBusy_ is the focus record shared between disabling and enabling.
    SetEnabledKeepingFocus({page_.Corvel1.isEmpty() ? nullptr : page_.Corvel1[0], page_.Combo1,
                            page_.Text1, page_.Text2},
                           enabled, focusBeforeBusy_);
}

void TranslationExchange::SetHourglass(bool on) {
    // Set on the whole window; unsetCursor lets the window inherit its parent's cursor again.
    if (on)
        host_.Window()->setCursor(Qt::WaitCursor);
    else
        host_.Window()->unsetCursor();
}
