// The Reader page: its design and wiring, choosing the kind of document, opening it into
// the preview, reading it aloud, and the web preview WB3's events.
#include "pages/reader/ReaderPage.h"

#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "host/PageHost.h"
#include "platform/agent/AgentErrorNumbers.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/MessageBox.h"
#include "platform/richtext/RichTextBox.h"
#include "speech/OpenDialog.h"
#include "speech/ReaderDocument.h"
#include "speech/ReaderText.h"
#include "speech/SpeechTags.h"
#include "widgets/PageDesign.h"

#include <QRadioButton>
#include <QTextCharFormat>
#include <QUrl>
#include <corvel/Corvel.h>
#include <platform/browser/WebBrowser.h>

using namespace PageDesign;
using platform::browser::WebBrowser;

namespace {

// Shown as a hint beside the visible preview when Read finds nothing after the speech tags.
const QString NoTextNotice = QStringLiteral(
    "There is no text to Read, You first need to select the format & open the document.");
const QString FileAccessNotice = QStringLiteral("There was an error accessing the specified File.");

// Indexed by Option1's first three buttons (text, RTF, web page) and copied into OpenFilter, so
// this order must follow the buttons'; each entry is in the open dialog's "Description|patterns"
// form.
const QString Filters[] = {
    QStringLiteral("Text Files (*.txt)|*.txt"),
    QStringLiteral("RichText Files (*.rtf)|*.rtf"),
    QStringLiteral("HTML Document (*.htm)|*.htm;*.html"),
};

// Corvel6_Click's trap, by error number. Returns false when the handler is to leave.
template <typename Step> bool ReaderStep(PageHost& host, Step&& step) {
    // A step that finishes returns true, and so does one that fails with RequestFailed: the
    // handler carries on past it. A cancelled open dialog leaves with no message, a file access
    // error shows FileAccessNotice, and any other number gets the unexpected-error report; each of
    // these clears the busy state and returns false.
    try {
        step();
        return true;
    } catch (...) {
        Err::SetFromCurrentException();
    }
    switch (Err::Number()) {
    case OpenDialog::CancelError:
        break;
    case platform::agent::AgentErrorNumbers::RequestFailed:
        return true;
    case ReaderDocument::FileAccessError:
        // Shown as it is, never spoken by the character.
        platform::desktop::MessageBox::Show(host.Window(), FileAccessNotice, 64,
                                            modMain::ProductName);
        break;
    default:
        modMain::ReportUnexpectedError(QStringLiteral("Form1"), QStringLiteral("Corvel6_Click"));
        break;
    }
    // Leaving never leaves the window showing busy.
    ErrorTrap::Skip([&] { host.SetBusy(false); });
    return false;
}

// The visible text of the web preview's page; nothing before a page exists.
QString PageText(QWidget* place) {
    // WebBrowser::In finds the browser component that fills the given placeholder; its document is
    // null until a page exists, and then the result is empty.
    const platform::browser::HtmlDocument document = WebBrowser::In(place)->Document();
    if (document.isNull())
        return {};
    const platform::browser::HtmlElement body = document.body();
    return body.isNull() ? QString() : body.innerText();
}

} // namespace

ReaderPage::ReaderPage(PageHost& host, QWidget* page) : Page(page), host_(host) {
    Line1[2] = NewLine(page, 15);
    Label1[10] = NewLabel(page, QStringLiteral("What to Read?"), 0, 60, 3000);
    const QStringList kinds = {QStringLiteral("T&ext File"), QStringLiteral("R&ichText File"),
                               QStringLiteral("&Web Page"), QStringLiteral("&Clipboard")};
    for (int i = 0; i < kinds.size(); ++i)
        Option1[i] = Place(new QRadioButton(kinds[i], page), 120 + i * 1700, 330, 1600, 255);
    Line1[0] = NewLine(page, 690);
    Label1[11] = NewLabel(page, QStringLiteral("Select an Action"), 0, 750, 3000);
    ButtonRow(page, "Corvel6", {{0, 1950}, {1, 1020}, {2, 1590}, {3, 1020}, {4, 1110}}, 0, 1020,
              Corvel6);
    Line1[1] = NewLine(page, 1500);
    Label1[12] = NewLabel(page, QStringLiteral("Preview"), 0, 1560, 3000);
    // RTB1 and WB3 take the same rectangle below the Preview label, down to the page's bottom;
    // Option1_Click shows one and hides the other, and WB3 starts hidden.
    RTB1 = Place(new platform::richtext::RichTextBox(page), 0, 1830, kPageWidth,
                 kPageHeight - 1830);
    RTB1->setObjectName(QStringLiteral("RTB1"));
    RTB1->setReadOnly(true);
    Label1[12]->setBuddy(RTB1); // the preview's name for screen readers
    WB3 = Place(new QWidget(page), 0, 1830, kPageWidth, kPageHeight - 1830);
    WB3->setObjectName(QStringLiteral("WB3"));
    WB3->hide();
}

ReaderPage::~ReaderPage() = default;

// Each lambda captures its control's index, so one handler serves a whole control array;
// BeforeNavigate2's other arguments are dropped and only the URL is passed on.
void ReaderPage::ConnectHandlers() {
    for (int i = 0; i < Corvel6.size(); ++i)
        connect(Corvel6[i], &corvel::Corvel::Click, this, [this, i] { Corvel6_Click(i); });
    for (auto it = Option1.cbegin(); it != Option1.cend(); ++it)
        connect(it.value(), &QRadioButton::clicked, this,
                [this, i = it.key()] { Option1_Click(i); });
    auto* wb3 = WebBrowser::In(WB3);
    connect(wb3, &WebBrowser::BeforeNavigate2, this,
            [this](QObject*, const QString& url, int, const QString&, const QByteArray&,
                   const QString&, bool*) { WB3_BeforeNavigate2(url); });
    connect(wb3, &WebBrowser::DownloadBegin, this, &ReaderPage::WB3_DownloadBegin);
    connect(wb3, &WebBrowser::DocumentComplete, this, &ReaderPage::WB3_DocumentComplete);
}

// The lead's length goes to Clean so that it can leave the lead as it is, and Corvel6_Click
// compares the result's length with the lead's to tell whether any text remains.
QString ReaderPage::TextToRead(const QString& lead) {
    QString text = lead;
    if (ReadKind == 3)
        text += PageText(WB3);
    else
        RTB1->AppendText(text);
    return ReaderText::Clean(std::move(text), lead.size());
}

void ReaderPage::Option1_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Option1_Click"), [&] {
        host_.SetBusy(true);
        switch (Index) {
        case 0:
        case 1:
        case 2: {
            // Example: Index 2 hides RTB1, shows WB3, sets ReadKind 3 with the HTML filter and
            // shows Back and Forward; Index 0 gives ReadKind 1, the text filter and RTB1, with
            // Back and Forward hidden.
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
        // Clipboard: the preview is refilled at once with the clipboard's text in one plain font,
        // RTBTemp gets the same text, and Open is disabled since there is no file to choose.
        case 3: {
            WB3->hide();
            RTB1->show();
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
        // Read becomes available once any kind has been chosen.
        Corvel6.at(1)->SetEnabled(true);
        host_.SetBusy(false);
    });
}

void ReaderPage::Corvel6_Click(int Index) {
    // Each host call runs as its own ReaderStep; false means ReaderStep has already cleared the
    // busy state, so the handler leaves at once.
    if (!ReaderStep(host_, [this] { host_.SetBusy(true); }))
        return;
    bool go = true;
    switch (Index) {
    case 0: {
        if (ReadKind == 4)
            break;
        QString path;
        // Because of the &&, a cancelled or failed dialog skips LoadFile; a web page is also
        // loaded into the hidden RTB1, then WB3 goes to about:blank before the chosen path.
        go = ReaderStep(host_, [&] { path = OpenDialog::ShowOpen(host_.Window(), OpenFilter); }) &&
             ReaderStep(host_, [&] { ReaderDocument::LoadFile(RTB1, path); });
        if (go && ReadKind == 3) {
            go = ReaderStep(host_, [&] {
                WebBrowser* browser = WebBrowser::In(WB3);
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
        go = ReaderStep(host_, [&] { text = TextToRead(tags); });
        if (!go)
            break;
        // Example: tags of 20 characters and a result of 20 characters mean the document gave
        // nothing to read.
        if (text.size() == tags.size()) {
            // The hint points at the preview the page shows.
            go = ReaderStep(host_, [&] {
                host_.ShowFieldHint(ReadKind == 3 ? WB3 : static_cast<QWidget*>(RTB1),
                                    NoTextNotice);
            });
        } else {
            go = ReaderStep(host_, [&] {
                host_.Speak(text, ReadKind == 3 ? WB3 : static_cast<QWidget*>(RTB1));
            });
        }
        break;
    }
    case 2:
        go = ReaderStep(host_, [this] { host_.StopSpeaking(); });
        break;
    // Back (3) and Forward (4) act on WB3 only; they are visible only for a web page, and
    // ErrorTrap::Skip drops any failure.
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
        ReaderStep(host_, [this] { host_.SetBusy(false); });
}

void ReaderPage::WB3_BeforeNavigate2(const QString& URL) {
    // A local page shows without its parts on the web; a link the person follows to the
    // web loads online.
    ErrorTrap::Skip([&] {
        const QString scheme = QUrl(URL).scheme().toLower();
        WebBrowser::In(WB3)->setOffline(scheme != QLatin1String("http") &&
                                        scheme != QLatin1String("https"));
    });
}

void ReaderPage::WB3_DownloadBegin() {
    // Read is disabled while a page loads and only WB3_DocumentComplete enables it again; the busy
    // state spans the same time.
    ErrorTrap::Skip([&] {
        host_.SetBusy(true);
        WebBrowser::In(WB3)->setSilent(true);
        Corvel6.at(1)->SetEnabled(false);
    });
}

void ReaderPage::WB3_DocumentComplete(QObject* /*pDisp*/, const QString& /*URL*/) {
    ErrorTrap::Skip([&] {
        WebBrowser::In(WB3)->setSilent(true);
        // Not while the window starts: its first activation fills its lists.
        if (host_.Activated())
            Corvel6.at(1)->SetEnabled(true);
        host_.SetBusy(false);
    });
}
