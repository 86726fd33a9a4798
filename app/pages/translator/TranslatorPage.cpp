/*
 * Builds the Translator page's controls and wires them to handlers. The actions go through the
 * exchange, which is created on first use as a child of the page and reused after that. Reading
 * aloud, the keyboard and the font window are run here, through the host, for the exchange's
 * buttons.
 */
#include "pages/translator/TranslatorPage.h"

#include "core/ErrorTrap.h"
#include "host/PageHost.h"
#include "pages/translator/TranslationExchange.h"
#include "pages/translator/frmFont.h"
#include "pages/translator/frmKeyBoard.h"
#include "speech/SpeechTags.h"
#include "translation/LanguagePairs.h"
#include "translation/WordCount.h"
#include "widgets/PageDesign.h"
#include "widgets/TextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <corvel/Corvel.h>
#include <platform/agent/AgentErrorNumbers.h>

using namespace PageDesign;

namespace {

constexpr long AgentBusyError = 0x80042003L;

// Reading aloud passes over the component's "request failed", as everywhere in reading.
template <typename Step> void ReadingStep(Step&& step) {
    // Only the component's request-failed error is passed over, reported under the Corvel1_Click
    // name whether reading or stopping.
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Corvel1_Click"),
                     std::forward<Step>(step),
                     {static_cast<long>(platform::agent::AgentErrorNumbers::RequestFailed)});
}

} // namespace

TranslatorPage::TranslatorPage(PageHost& host, QWidget* page) : Page(page), host_(host) {
    Combo1 = Place(new QComboBox(page), 100, 60, 3120, 315);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Controls are built in tab order, so the lower button row is built after Text2.
    ButtonRow(page, "Corvel1", {{0, 1245}, {1, 975}, {2, 975}, {8, 1245}}, 3315, 30, Corvel1);
    Line1[4] = NewLine(page, 15);
    Line1[3] = NewLine(page, 510);
    Label1[6] = NewLabel(page, QStringLiteral("Text to Translate?"), 0, 600, 3000);
    Text1 = Place(new TextBox(page), 0, 870, kPageWidth, 1795);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1[7] = NewLabel(page, QStringLiteral("Translation:"), 0, 2920, 2400);
    Check1[0] = Place(new QCheckBox(QStringLiteral("Clear &Previous Translation"), page), 5200,
                      2875, 2900, 255);
    Check1[1] = Place(new QCheckBox(QStringLiteral("A&uto Read"), page), 3900, 2875, 1400, 255);
    Line1[5] = NewLine(page, 3220);
    Text2 = Place(new TextBox(page), 0, 3335, kPageWidth, 1795);
    // Screen readers name the boxes by their labels; the pair list has no label of its own.
    Label1[6]->setBuddy(Text1);
    Label1[7]->setBuddy(Text2);
    Combo1->setAccessibleName(QStringLiteral("Languages"));
    Text2->setObjectName(QStringLiteral("Text2"));
    ButtonRow(page, "Corvel1", {{3, 1020}, {4, 1020}, {5, 1020}, {6, 1560}, {7, 1680}, {9, 1020}},
              0, 5255, Corvel1);
}

TranslatorPage::~TranslatorPage() = default;

void TranslatorPage::ConnectHandlers() {
    // Slots that hold no button are skipped. Each button reports its own index, which selects the
    // action in TranslationExchange::Corvel1_Click.
    for (int i = 0; i < Corvel1.size(); ++i) {
        if (Corvel1[i])
            connect(Corvel1[i], &corvel::Corvel::Click, this, [this, i] { Corvel1_Click(i); });
    }
}

void TranslatorPage::ConnectBoxHandlers() {
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(Text1, &TextBox::Change, this, &TranslatorPage::Text1_Change);
}

void TranslatorPage::FillLanguagePairs() {
    for (const auto& pair : LanguagePairs::All())
        Combo1->addItem(QString::fromLatin1(pair.display));
    // Index -1 leaves the list with no text, so Translate's first check asks for a dictionary
    // until one is chosen.
    Combo1->setCurrentIndex(-1);
}

TranslationExchange& TranslatorPage::Exchange() {
    // The exchange's constructor makes the page its parent, so a direct child found here is the
    // one made earlier; there is one exchange per page, deleted with it.
    if (auto* existing = findChild<TranslationExchange*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TranslationExchange(*this);
}

void TranslatorPage::Combo1_Click() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Combo1_Click"), [&] {
        const QString code = LanguagePairs::CodeFor(Combo1->currentText());
        // An empty code leaves the earlier PairCode in place.
        if (!code.isEmpty())
            Exchange().PairCode = code;
    });
}

void TranslatorPage::Text1_Change() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Text1_Change"), [&] {
        // Runs on every change, so the panel always shows the count for the current text.
        host_.SetPanelText(1, WordCounting::StatusText(WordCounting::WordCount(Text1->Text())));
    });
}

void TranslatorPage::Corvel1_Click(int Index) {
    // The agent's busy error is passed over here as well as inside the exchange's own steps.
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Corvel1_Click"),
                     [&] { Exchange().Corvel1_Click(Index); }, {AgentBusyError});
}

void TranslatorPage::ReadTranslation() {
    ReadingStep([&] {
        const QString text = Text2->Text();
        // An empty Text2 gives a hint beside the box instead of speech.
        if (text.isEmpty()) {
            host_.ShowFieldHint(Text2, QStringLiteral("There is no text to Read"));
            return;
        }
        host_.Speak(SpeechTags::Prefix() + text, Text2);
    });
}

void TranslatorPage::StopReading() {
    ReadingStep([&] { host_.StopSpeaking(); });
}

void TranslatorPage::OpenKeyBoard() {
    frmKeyBoard::Open(*this);
}

void TranslatorPage::ShowFontOptions() {
    // A live window is brought forward. Closing it deletes it because of WA_DeleteOnClose, the
    // QPointer becomes null, and the next call builds a new one.
    if (frmFont) {
        frmFont->show();
        frmFont->raise();
        return;
    }
    // Qualified with :: because the member frmFont hides the class name here. Text1 supplies the
    // starting font, and both boxes receive Apply.
    auto* window = new ::frmFont(Text1, {Text1, Text2}, host_.Window());
    frmFont = window;
    window->show();
}
