#pragma once

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class TranslatorPage;

// The special character panel: six lists of accented and special characters; choosing one
// types it into the Translator page's source box Text1, whichever box has the focus.
class frmKeyBoard : public QDialog {
    Q_OBJECT
public:
    // Owned by the page's window; placed at its lower right corner.
    explicit frmKeyBoard(TranslatorPage& page);

    // Shows the page's panel without blocking, creating and loading it on first use.
    static frmKeyBoard* Open(TranslatorPage& page);

    // The header shown first, then the characters of each list.
    static QString Header(int index);
    static QString Characters(int index);

    void Form_Load();
    void Combo1_Click(int Index);
    void Combo1_KeyPress(int Index, int KeyAscii);

    QLabel* Label1 = nullptr;
    QVector<QComboBox*> Combo1;
    bool Loaded = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TranslatorPage& page_;
    QWidget& owner_;
};
