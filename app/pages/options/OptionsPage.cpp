// The Options page: its design and wiring, Apply and Reset to Default, the character list,
// the balloon styles, the sliders, the voice list and the two links.
#include "pages/options/OptionsPage.h"

#include "core/ErrorTrap.h"
#include "core/Preferences.h"
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "host/PageHost.h"
#include "platform/agent/AgentCharacter.h"
#include "speech/AgentHost.h"
#include "speech/SpeechTags.h"
#include "speech/VoiceList.h"
#include "speech/modMainSpeech.h"
#include "widgets/PageDesign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <corvel/Corvel.h>

using namespace PageDesign;

namespace {

// The hint that CheckVoiceList shows at the voice list when no engine is found.
const QString NoEngineNotice = QStringLiteral(
    "No Text-to-Speech Engine is installed, If you want to listen the translations, meanings "
    "and documents then you must install the speech engine of your choice by selecting the "
    "link on the right.");

// Corvel5 index 1 is Apply. The size check covers calls made before both buttons exist.
void EnableApply(OptionsPage& page) {
    if (page.Corvel5.size() > 1)
        page.Corvel5.at(1)->SetEnabled(true);
}

// Selects the entry with this text; a text that is no entry of the list raises 383.
void SetListText(QComboBox* list, const QString& text) {
    // MatchFixedString matches the whole text without regard to case, so "turn off" would select
    // "Turn Off".
    const int index = list->findText(text, Qt::MatchFixedString);
    // Error 383 lets callers tell "not in the list" apart from other errors; listStep in
    // SetDefaultSetting ignores only this number.
    if (index < 0)
        Err::Raise(383, QStringLiteral("'Text' property is read-only"), QStringLiteral("Form1"));
    list->setCurrentIndex(index);
}

// The links are plain labels, so their look is set through the palette and the font.
void SetLinkLook(QLabel* link, const QColor& colour, bool underline) {
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, colour);
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(underline);
    link->setFont(font);
}

// Resets the settings record to the defaults, keeps Spare, and leaves ModeId as empty braces until
// Apply fills it from the chosen voice.
void SetDefaultSetting(OptionsPage& page) {
    modSettings::SettingsRecord& s = modSettings::Settings();
    const modSettings::SettingsRecord defaults = modSettings::DefaultSettings();
    // Spare is saved before the whole record is overwritten and then restored.
    const QString spare = s.Spare;
    s = defaults;
    s.ModeId = QStringLiteral("{}");
    s.Spare = spare;
    // Only error 383 is ignored; any other error is rethrown to the Guard in Corvel5_Click. If
    // SetListText raises, the choice handler after it in the same step does not run.
    auto listStep = [](auto&& step) {
        try {
            step();
        } catch (...) {
            Err::SetFromCurrentException();
            if (Err::Number() != 383)
                throw;
        }
    };
    // Putting a text into a list runs its choice handler, as choosing it by hand would: a
    // reset from "Turn Off" must enable the balloon styles again.
    listStep([&] {
        SetListText(page.Combo2, s.Character);
        page.Combo2_Click();
    });
    listStep([&] {
        SetListText(page.txtTTS, s.Voice);
        page.txtTTS_Click();
    });
    // Default positions are speed 150, pitch 85 and volume 100, each within its slider's range.
    // setValue emits valueChanged, so once ConnectHandlers has run, the value labels update and
    // Apply is enabled.
    const int values[] = {150, 85, 100};
    for (int i = 0; i < 3 && i < page.Slider1.size(); ++i)
        page.Slider1[i]->setValue(values[i]);
    // Key 1 is "Default". setChecked does not emit clicked, so Option2_Click does not run, and the
    // record keeps the BalloonStyle from the defaults.
    if (QRadioButton* option = page.Option2.value(1))
        option->setChecked(true);
    page.MarkWord->setChecked(true);
}

// Copies the page into the settings record, applies it to speech and the agent, writes the file
// and disables Apply. The record fields are filled before Compose and LoadAgent read them, and
// ModeId is set before WriteSettings stores it.
void Apply(OptionsPage& page) {
    using ErrorTrap::Skip;
    modSettings::SettingsRecord& s = modSettings::Settings();
    Skip([&] { s.Character = page.Combo2->currentText(); });
    Skip([&] {
        // Slider values are stored as decimal text.
        s.Speed = QString::number(page.Slider1.at(0)->value());
        s.Pitch = QString::number(page.Slider1.at(1)->value());
        s.Volume = QString::number(page.Slider1.at(2)->value());
    });
    Skip([&] { s.Voice = page.txtTTS->currentText(); });
    Skip([&] { SpeechTags::Compose(s.Speed, s.Pitch, s.Volume); });
    Skip([&] { modSettings::LoadAgent(s.Character); });
    Skip([&] {
        const QVariant number = page.txtTTS->currentData();
        // The voice entry's data is its number in the voice list. An entry without data, such as
        // the no-engine entry, counts as 0.
        s.ModeId = u'{' + VoiceList::ModeIdOf(number.isValid() ? number.toInt() : 0) + u'}';
        AgentHost::CurrentCharacter().SetTTSModeID(s.ModeId);
    });
    Skip([] { modSettings::WriteSettings(); });
    // Kept apart from the settings file, whose fields are fixed.
    Skip([&] { Preferences::SetMarkSpokenWord(page.MarkWord->isChecked()); });
    // Apply is disabled last, which also happens after Reset to Default.
    Skip([&] { page.Corvel5.at(1)->SetEnabled(false); });
}

} // namespace

OptionsPage::OptionsPage(PageHost& host, QWidget* page) : Page(page), host_(host) {
    Line1[18] = NewLine(page, 15);
    Label1[25] = NewLabel(page, QStringLiteral("Character to Use?"), 0, 60, 3000);
    // kPageWidth - 240 leaves a 120-twip margin on each side.
    Combo2 = Place(new QComboBox(page), 120, 315, kPageWidth - 240, 315);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Label2[1] = NewLabel(page, QStringLiteral("Download More Characters"), 5100, 660, 3000);
    Line1[12] = NewLine(page, 960);
    Label1[26] = NewLabel(page, QStringLiteral("Character Balloon Style"), 0, 1020, 3000);
    const QStringList styles = {QStringLiteral("Off"), QStringLiteral("Default"),
                                QStringLiteral("Horizontal"), QStringLiteral("Vertical")};
    // The key is the balloon style number stored in BalloonStyle. The buttons sit 1500 twips
    // apart, at lefts 120, 1620, 3120 and 4620.
    for (int i = 0; i < styles.size(); ++i)
        Option2[i] = Place(new QRadioButton(styles[i], page), 120 + i * 1500, 1290, 1400, 255);
    Line1[13] = NewLine(page, 1650);
    Label1[31] = NewLabel(page, QStringLiteral("Voice to Use"), 0, 1710, 3000);
    txtTTS = Place(new QComboBox(page), 120, 1965, kPageWidth - 240, 315);
    // The lists' names for screen readers are their labels, not their current entries.
    Label1[25]->setBuddy(Combo2);
    Label1[31]->setBuddy(txtTTS);
    // A list is otherwise named by the item it shows; its label says what it is for.
    Combo2->setAccessibleName(Label1[25]->text());
    txtTTS->setAccessibleName(Label1[31]->text());
    txtTTS->setObjectName(QStringLiteral("txtTTS"));
    Label2[0] = NewLabel(page, QStringLiteral("Download More TTS Engines"), 5100, 2310, 3000);
    // This object's eventFilter watches both links for hover and click. Mouse tracking delivers
    // MouseMove without a button held down.
    for (QLabel* link : {Label2[0], Label2[1]}) {
        link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }

    struct SliderRow {
        int titleIndex;
        QString title;
        int valueIndex;
        int minimum;
        int maximum;
    };
    const SliderRow rows[3] = {
        {32, QStringLiteral("Speaking Speed (Words Per Minute)"), 17, 50, 250},
        {33, QStringLiteral("Speech Pitch (Hz)"), 19, 50, 400},
        {34, QStringLiteral("Speech Volume"), 20, 1, 100},
    };
    // The rows are 750 twips apart, with tops at 2670, 3420 and 4170. Each row's line sits 60
    // above its title, the slider 255 below it, and the value label at 6240.
    for (int i = 0; i < 3; ++i) {
        const int top = 2670 + i * 750;
        Line1[14 + i] = NewLine(page, top - 60);
        Label1[rows[i].titleIndex] = NewLabel(page, rows[i].title, 0, top, 4000);
        auto* slider = Place(new QSlider(Qt::Horizontal, page), 120, top + 255,
                             kPageWidth - 120 - 2 * 1200, 330);
        slider->setRange(rows[i].minimum, rows[i].maximum);
        slider->setObjectName(Indexed("Slider1", i));
        Label1[rows[i].titleIndex]->setBuddy(slider); // the slider's name for screen readers
        Slider1.append(slider);
        // The value label starts empty; ShowSliderValue fills it.
        Label1[rows[i].valueIndex] = NewLabel(page, QString(), 6240, top + 285, 1200);
    }
    Line1[17] = NewLine(page, 4920);
    Corvel5.append(
        CorvelDesign::Create(page, Indexed("Corvel5", 0), 120, 5040, 1800, kButtonHeight));
    Corvel5.append(
        CorvelDesign::Create(page, Indexed("Corvel5", 1), 2015, 5040, 1200, kButtonHeight));
    // Beside the buttons that apply it.
    MarkWord = Place(new QCheckBox(QStringLiteral("&Mark the word being spoken"), page), 3400,
                     5040 + (kButtonHeight - 255) / 2, kPageWidth - 3520, 255);
    MarkWord->setObjectName(QStringLiteral("MarkWord"));
    MarkWord->setAccessibleName(QStringLiteral("Mark the word being spoken"));
    // Checked until ShowSettingsOnOptionsPage replaces it with the stored preference.
    MarkWord->setChecked(true);
    // Tracking the page too lets moving off a link onto the page restore the plain look through
    // Picture1_MouseMove(5).
    page->setMouseTracking(true);
    page->installEventFilter(this);
}

OptionsPage::~OptionsPage() = default;

void OptionsPage::ConnectHandlers() {
    for (int i = 0; i < Corvel5.size(); ++i)
        connect(Corvel5[i], &corvel::Corvel::Click, this, [this, i] { Corvel5_Click(i); });
    // activated fires only on the user's choice, not on setCurrentIndex, so code that sets the
    // list calls Combo2_Click itself.
    connect(Combo2, qOverload<int>(&QComboBox::activated), this, [this] { Combo2_Click(); });
    connect(txtTTS, qOverload<int>(&QComboBox::activated), this, [this] { txtTTS_Click(); });
    for (auto it = Option2.cbegin(); it != Option2.cend(); ++it)
        connect(it.value(), &QRadioButton::clicked, this,
                [this, i = it.key()] { Option2_Click(i); });
    // Unlike activated, valueChanged also fires on setValue, so loading and resetting the sliders
    // also run Slider1_Change and enable Apply.
    for (int i = 0; i < Slider1.size(); ++i)
        connect(Slider1[i], &QSlider::valueChanged, this, [this, i] { Slider1_Change(i); });
    // The check box only enables Apply; the preference is saved by Apply.
    connect(MarkWord, &QCheckBox::clicked, this, [this] { EnableApply(*this); });
}

bool OptionsPage::eventFilter(QObject* watched, QEvent* event) {
    // Enter is handled along with MouseMove, so the look changes as soon as the pointer arrives.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == Label2.value(0))
            Label2_MouseMove(0);
        else if (watched == Label2.value(1))
            Label2_MouseMove(1);
        else if (watched == Page)
            Picture1_MouseMove(5);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A link opens on the mouse button's release, not its press.
        if (watched == Label2.value(0))
            Label2_Click(0);
        else if (watched == Label2.value(1))
            Label2_Click(1);
    }
    // The filter never consumes an event.
    return QObject::eventFilter(watched, event);
}

void OptionsPage::FillCharacterList() {
    speech::GetCharacters(Combo2);
}

void OptionsPage::ShowSettingsOnOptionsPage() {
    using ErrorTrap::Skip;
    const modSettings::SettingsRecord& s = modSettings::Settings();
    const QString numbers[] = {s.Speed, s.Pitch, s.Volume};
    for (int i = 0; i < 3 && i < Slider1.size(); ++i)
        Skip([&] {
            bool ok = false;
            // A value that is not a number, such as "abc", raises error 13, and that slider keeps
            // its position.
            const int value = numbers[i].trimmed().toInt(&ok);
            if (!ok)
                Err::Raise(13, QStringLiteral("Type mismatch"), QStringLiteral("Form1"));
            Slider1[i]->setValue(value);
        });
    // A stored value equal to where the slider already stands moves nothing, so the value
    // labels are filled here and not only by the sliders' change handler.
    for (int i = 0; i < 3; ++i)
        ShowSliderValue(i);
    Skip([&] {
        // A number from 0 to 3 picks a button. Any other number, or text that is not a number
        // (read as 0, "Off"), behaves as follows: numbers with no button give nullptr and leave
        // the check as it is.
        if (QRadioButton* option = Option2.value(s.BalloonStyle.toInt()))
            option->setChecked(true);
    });
    Skip([&] { MarkWord->setChecked(Preferences::MarkSpokenWord()); });
    Skip([&] { AgentHost::CurrentCharacter().SetTTSModeID(s.ModeId); });
    Skip([&] { SpeechTags::Compose(s.Speed, s.Pitch, s.Volume); });
}

void OptionsPage::ShowStoredCharacterAndVoice() {
    ErrorTrap::Skip([&] {
        // Combo2_Click follows the selection, so the balloon controls match the stored character.
        // The voice list gets no handler call, so loading it does not enable Apply.
        SetListText(Combo2, modSettings::Settings().Character);
        Combo2_Click();
    });
    ErrorTrap::Skip([&] { SetListText(txtTTS, modSettings::Settings().Voice); });
}

void OptionsPage::ShowNoVoiceEntry() {
    // Only an empty list gets the single no-engine entry, shown in yellow through both the palette
    // and a style sheet.
    if (txtTTS->count() > 0)
        return;
    txtTTS->addItem(VoiceList::NoEngineEntry);
    QPalette palette = txtTTS->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 0));
    palette.setColor(QPalette::Button, QColor(255, 255, 0));
    txtTTS->setPalette(palette);
    txtTTS->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 255, 0); }"));
    txtTTS->setCurrentIndex(0);
}

void OptionsPage::CheckVoiceList() {
    if (VoiceList::HasEngine(txtTTS))
        return;
    host_.ShowFieldHint(txtTTS, NoEngineNotice, 2015);
}

void OptionsPage::Corvel5_Click(int Index) {
    // Index 0 is Reset to Default, and Apply follows it at once, so the defaults are written
    // without a separate Apply click.
    if (Index == 0) {
        ErrorTrap::Guard(QStringLiteral("modMain"), QStringLiteral("SetDefaultSetting"),
                         [&] { SetDefaultSetting(*this); });
        Apply(*this);
    } else if (Index == 1) {
        Apply(*this);
    }
}

void OptionsPage::Combo2_Click() {
    modSettings::SettingsRecord& s = modSettings::Settings();
    // The balloon controls are enabled first and disabled again only for "Turn Off", so moving
    // from "Turn Off" to a character brings them back.
    Label1.value(26)->setEnabled(true);
    for (QRadioButton* option : Option2)
        option->setEnabled(true);
    s.AgentOn = QStringLiteral("1");
    // When the host is activated, choosing a character checks "Default" and enables Apply.
    // setChecked does not run Option2_Click, so BalloonStyle is not changed here.
    if (host_.Activated()) {
        Option2.value(1)->setChecked(true);
        EnableApply(*this);
    }
    // "Turn Off" disables the balloon styles, checks "Off" and stores style "0" with AgentOn "0".
    if (Combo2->currentText() == QLatin1String("Turn Off")) {
        Label1.value(26)->setEnabled(false);
        for (QRadioButton* option : Option2)
            option->setEnabled(false);
        Option2.value(0)->setChecked(true);
        s.BalloonStyle = QStringLiteral("0");
        s.AgentOn = QStringLiteral("0");
    }
}

void OptionsPage::Option2_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Option2_Click"), [&] {
        // The record changes at once, but the file is written only by Apply.
        modSettings::Settings().BalloonStyle = QString::number(Index);
        EnableApply(*this);
    });
}

void OptionsPage::txtTTS_Click() {
    EnableApply(*this);
}

void OptionsPage::ShowSliderValue(int Index) {
    static const int labels[] = {17, 19, 20};
    static const char* const units[] = {" WPM", " Hz", " %"};
    // Index must be 0 to 2 and have a slider. For example, Index 1 at value 85 writes "85 Hz" into
    // label 19.
    if (Index < 0 || Index > 2 || Index >= Slider1.size())
        return;
    if (QLabel* label = Label1.value(labels[Index]))
        label->setText(QString::number(Slider1.at(Index)->value()) + QLatin1String(units[Index]));
}

void OptionsPage::Slider1_Change(int Index) {
    if (Index < 0 || Index > 2)
        return;
    ShowSliderValue(Index);
    EnableApply(*this);
}

void OptionsPage::Label2_Click(int Index) {
    const ServiceAddresses addresses;
    if (Index == 0)
        modMain::ShellOpen(addresses.SpeechEnginesPage(), host_.Window());
    else if (Index == 1)
        modMain::ShellOpen(addresses.CharactersPage(), host_.Window());
}

void OptionsPage::Label2_MouseMove(int Index) {
    // Hovering turns a link red and underlined.
    if (QLabel* link = Label2.value(Index))
        SetLinkLook(link, QColor(255, 0, 0), true);
}

void OptionsPage::Picture1_MouseMove(int Index) {
    // Only index 5, this page, restores the links to blue without an underline.
    if (Index != 5)
        return;
    for (QLabel* link : Label2)
        SetLinkLook(link, QColor(0, 0, 255), false);
}
