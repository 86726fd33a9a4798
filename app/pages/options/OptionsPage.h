#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

class PageHost;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QLabel;
class QRadioButton;
class QSlider;
class QWidget;
namespace corvel {
class Corvel;
}

// The Options page (Picture1(5)): the character list Combo2, the balloon styles Option2,
// the voice list txtTTS, the sliders Slider1 (speed, pitch, volume) with their values,
// the two links Label2, "Reset to &Default" and "&Apply" (Corvel5) and the check box
// MarkWord. Everything outside the page goes through the host.
class OptionsPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into `page`, in the design's order (their tab order).
    OptionsPage(PageHost& host, QWidget* page);
    ~OptionsPage() override;

    void ConnectHandlers();

    // Load steps.
    void FillCharacterList();
    void ShowSettingsOnOptionsPage();
    void ShowStoredCharacterAndVoice();
    void ShowNoVoiceEntry();
    // The no-engine hint at the voice list when there is no voice (the page being shown).
    void CheckVoiceList();

    // Handlers, by the design's names.
    void Corvel5_Click(int Index);
    void Combo2_Click();
    void Option2_Click(int Index);
    void txtTTS_Click();
    void Slider1_Change(int Index);
    // Writes a slider's value into its label ("150 WPM", ...).
    void ShowSliderValue(int Index);
    void Label2_Click(int Index);
    void Label2_MouseMove(int Index);
    // The mouse over the page (Picture1(5)) puts the links back to their plain look.
    void Picture1_MouseMove(int Index);

    QWidget* Page = nullptr;
    QMap<int, QLabel*> Label1;
    QMap<int, QLabel*> Label2;
    QMap<int, QFrame*> Line1;
    QComboBox* Combo2 = nullptr;
    QMap<int, QRadioButton*> Option2;
    QComboBox* txtTTS = nullptr;
    QVector<QSlider*> Slider1;
    QVector<corvel::Corvel*> Corvel5;
    // Whether the word being spoken is marked in the box it comes from (kept apart from
    // the settings file, applied with the rest).
    QCheckBox* MarkWord = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageHost& host_;
};
