#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class PageHost;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QWidget;
class TextBox;
class TranslationExchange;
namespace corvel {
class Corvel;
}

// The Translator page (Picture1(1)): the language pair Combo1, the source box Text1, the
// result box Text2, the options Check1 (clear the previous translation, read aloud) and the
// actions Corvel1; it opens the special character panel and Font Options, and translates
// through its exchange with the service. Everything outside the page goes through the host.
class TranslatorPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into `page`, in the design's order (their tab order).
    TranslatorPage(PageHost& host, QWidget* page);
    ~TranslatorPage() override;

    // The buttons, then (later in the window's wiring) the pair list and the source box.
    void ConnectHandlers();
    void ConnectBoxHandlers();

    // Fills the pair list with the service's pairs, none chosen.
    void FillLanguagePairs();
    // The page's exchange with the translation service, created on first use.
    TranslationExchange& Exchange();

    // Handlers, by the design's names.
    void Corvel1_Click(int Index);
    void Combo1_Click();
    void Text1_Change();

    // "&Read" and "A&uto Read": the character reads Text2, or a hint when it is empty.
    void ReadTranslation();
    // "St&op".
    void StopReading();
    // "Special Characters" and "Font Options".
    void OpenKeyBoard();
    void ShowFontOptions();

    PageHost& Host() { return host_; }

    QWidget* Page = nullptr;
    QComboBox* Combo1 = nullptr;
    QVector<corvel::Corvel*> Corvel1;
    QMap<int, QLabel*> Label1;
    QMap<int, QFrame*> Line1;
    QMap<int, QCheckBox*> Check1;
    TextBox* Text1 = nullptr;
    TextBox* Text2 = nullptr;
    // Where the hidden browser of the exchange sits (the window's helpers hold it; the
    // browser component fills it).
    QWidget* WB2 = nullptr;
    // The windows the page opens, which the main window unloads when it closes.
    QPointer<QWidget> frmKeyBoard, frmFont;

private:
    PageHost& host_;
};
