// The Reader page: choosing the kind of document, opening it into the preview, reading it
// aloud, and the web preview WB3's events.
#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "forms/Form1.h"
#include "platform/agent/AgentErrorNumbers.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/MessageBox.h"
#include "widgets/Twips.h"
#include "speech/OpenDialog.h"
#include "speech/ReaderDocument.h"
#include "speech/ReaderPage.h"
#include "speech/ReaderText.h"
#include "speech/SpeechTags.h"
#include "speech/modMainSpeech.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QUrl>
#include <corvel/Corvel.h>
#include <platform/browser/WebBrowser.h>

using platform::browser::WebBrowser;

namespace {

const QString NoTextNotice = QStringLiteral(
    "There is no text to Read, You first need to select the format & open the document.");
const QString FileAccessNotice = QStringLiteral("There was an error accessing the specified File.");

// Indexed by Option1's choice 0 to 2 (text, RTF, HTML), in the "Description|patterns" form that
// OpenDialog::ShowOpen reads.
const QString Filters[] = {
    QStringLiteral("Text Files (*.txt)|*.txt"),
    QStringLiteral("RichText Files (*.rtf)|*.rtf"),
    QStringLiteral("HTML Document (*.htm)|*.htm;*.html"),
};

// Corvel6_Click's trap, by error number. Returns false when the handler is to leave.
template <typename Step> bool ReaderStep(Step&& step) {
    try {
        step();
        return true;
    } catch (...) {
        Err::SetFromCurrentException();
    }
    // Cancel leaves quietly, a file error shows its notice and anything else is reported; the
    // component's "request failed" counts as success, so the handler goes on with its next step.
    switch (Err::Number()) {
    case OpenDialog::CancelError:
        break;
    case platform::agent::AgentErrorNumbers::RequestFailed:
        // Returns before the busy reset below, since the handler is not leaving.
        return true;
    case ReaderDocument::FileAccessError:
        // Shown as it is, never spoken by the character.
        platform::desktop::MessageBox::Show(modMain::MainForm(), FileAccessNotice, 64,
                                            modMain::ProductName);
        break;
    default:
        modMain::ReportUnexpectedError(QStringLiteral("Form1"), QStringLiteral("Corvel6_Click"));
        break;
    }
    // Leaving never leaves the window showing busy.
    ErrorTrap::Skip([] { modMain::SetBusy(false); });
    return false;
}

// The visible text of the web preview's page; nothing before a page exists.
QString PageText(QWidget* host) {
    // A preview that has loaded nothing has no document, and a document may have no body; both
    // give an empty text.
    const platform::browser::HtmlDocument document = WebBrowser::In(host)->Document();
    if (document.isNull())
        return {};
    const platform::browser::HtmlElement body = document.body();
    return body.isNull() ? QString() : body.innerText();
}

} // namespace

// Only what follows lead is cleaned, so the speech tags in lead keep their backslashes and equals
// signs. ReadKind 3 is the web preview; the other kinds take the rich-text box's text.
QString speech::ReaderTextToRead(Form1& form, const QString& lead) {
    QString text = lead;
    if (form.ReadKind == 3)
        text += PageText(form.WB3);
    else
        form.RTB1->AppendText(text);
    return ReaderText::Clean(std::move(text), lead.size());
}

// Indexes 0 to 2 choose a file kind (ReadKind 1 to 3) and its filter; only HTML shows the web
// preview and the back and forward controls (Corvel6 3 and 4). Index 3 pastes the clipboard as
// plain text (ReadKind 4) with Open (Corvel6 0) disabled, as there is no file to open.
void Form1::Option1_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Option1_Click"), [&] {
        modMain::SetBusy(true);
        switch (Index) {
        case 0:
        case 1:
        case 2: {
            const bool web = Index == 2;
            RTB1->setVisible(!web);
            WB3->setVisible(web);
            ReadKind = Index + 1;
            OpenFilter = Filters[Index];
            Corvel6.at(0)->SetEnabled(true);
            Corvel6.at(3)->setVisible(web);
            Corvel6.at(4)->setVisible(web);
            break;
        }
        case 3: {
            WB3->hide();
            RTB1->show();
            // Clearing first, then setting the selection's font, size and colour, makes the pasted
            // text come in as Arial, 10 point, black.
            RTB1->SetText(QString());
            // Plain text: nothing of the last document's look (bold, italic) carries over.
            RTB1->setCurrentCharFormat(QTextCharFormat());
            RTB1->SetSelFontName(QStringLiteral("Arial,Tahoma"));
            RTB1->SetSelFontSize(10);
            RTB1->SetSelColor(QColor(0, 0, 0));
            const QString text = platform::desktop::Clipboard::GetText();
            RTB1->SetSelText(text);
            RTBTemp->SetText(text);
            ReadKind = 4;
            Corvel6.at(0)->SetEnabled(false);
            Corvel6.at(3)->hide();
            Corvel6.at(4)->hide();
            break;
        }
        default:
            break;
        }
        // Read is enabled whichever index came, even one that matched no case.
        Corvel6.at(1)->SetEnabled(true);
        modMain::SetBusy(false);
    });
}

// If even setting busy fails, the handler leaves at once. A later step that fails leaves through
// ReaderStep, which clears busy itself; go stays true only while busy still has to be cleared here
// at the end.
void Form1::Corvel6_Click(int Index) {
    if (!ReaderStep([] { modMain::SetBusy(true); }))
        return;
    bool go = true;
    switch (Index) {
    case 0: {
        // Clipboard text has no file to open.
        if (ReadKind == 4)
            break;
        QString path;
        // && stops after a cancelled dialog, so nothing is loaded from an empty path.
        go = ReaderStep([&] { path = OpenDialog::ShowOpen(this, OpenFilter); }) &&
             ReaderStep([&] { ReaderDocument::LoadFile(RTB1, path); });
        if (go && ReadKind == 3) {
            go = ReaderStep([&] {
                WebBrowser* browser = WebBrowser::In(WB3);
                // The preview goes to a blank page before the chosen file; the rich-text box has
                // already loaded the same file above.
                browser->Navigate2(QStringLiteral("about:blank"));
                browser->Navigate2(path);
            });
        }
        break;
    }
    case 1: {
        // The speech tags go first, so that a long document is copied once.
        const QString tags = SpeechTags::Prefix();
        QString text;
        go = ReaderStep([&] { text = speech::ReaderTextToRead(*this, tags); });
        if (!go)
            break;
        // A result no longer than the tags means no text was found, such as a web preview with no
        // page yet.
        if (text.size() == tags.size()) {
            go = ReaderStep([&] {
                // Without IsXPPlus the notice comes as a message box; otherwise as a balloon tip
                // at 2215 twips from the left and 240 twips below the preview's top.
                if (!modMain::IsXPPlus) {
                    modMain::ShowMsg(NoTextNotice, 64, modMain::ProductName);
                    return;
                }
                // The tip points at the preview the page shows.
                QWidget* preview = ReadKind == 3 ? WB3 : static_cast<QWidget*>(RTB1);
                QWidget* container = txtBall->parentWidget();
                // The preview and txtBall may have different parents, so the preview's top-left is
                // carried through screen coordinates into txtBall's parent.
                const QPoint at = container->mapFromGlobal(preview->mapToGlobal(QPoint(0, 0)));
                Twips::SetLeft(txtBall, 2215);
                Twips::SetTop(txtBall, Twips::FromPixels(container, at.y()) + 240);
                modMain::ShowBalloonTip(txtBall, modMain::ProductName, NoTextNotice);
            });
        } else {
            go = ReaderStep([&] { modMain::SpeakText(text); });
        }
        break;
    }
    case 2:
        go = ReaderStep([] { speech::StopReading(); });
        break;
    case 3:
    case 4:
        // No page to go to: nothing happens.
        ErrorTrap::Skip([&] {
            WebBrowser* browser = WebBrowser::In(WB3);
            if (Index == 3)
                browser->GoBack();
            else
                browser->GoForward();
        });
        break;
    default:
        break;
    }
    if (go)
        ReaderStep([] { modMain::SetBusy(false); });
}

// The scheme is compared in lower case, so "HTTP" counts as web; a plain path has no http scheme
// and goes offline.
void Form1::WB3_BeforeNavigate2(const QString& URL) {
    // A local page shows without its parts on the web; a link the person follows to the
    // web loads online.
    ErrorTrap::Skip([&] {
        const QString scheme = QUrl(URL).scheme().toLower();
        WebBrowser::In(WB3)->setOffline(scheme != QLatin1String("http") &&
                                        scheme != QLatin1String("https"));
    });
}

// While a page loads, the window shows busy and Read is disabled; WB3_DocumentComplete undoes
// both.
void Form1::WB3_DownloadBegin() {
    ErrorTrap::Skip([&] {
        modMain::SetBusy(true);
        WebBrowser::In(WB3)->setSilent(true);
        Corvel6.at(1)->SetEnabled(false);
    });
}

void Form1::WB3_DocumentComplete(QObject* /*pDisp*/, const QString& /*URL*/) {
    ErrorTrap::Skip([&] {
        WebBrowser::In(WB3)->setSilent(true);
        // Read comes back only once ListFilled is set, so a page finishing during start-up does
        // not enable it early.
        if (ListFilled)
            Corvel6.at(1)->SetEnabled(true);
        modMain::SetBusy(false);
    });
}
