#pragma once

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class Form1;

// The special character panel: six lists of accented and special characters; choosing one
// types it into the Translator page's source box Text1, whichever box has the focus.
class frmKeyBoard : public QDialog {
    Q_OBJECT
public:
    explicit frmKeyBoard(Form1& owner);

    // Shows the form's panel without blocking, creating and loading it on first use.
    static frmKeyBoard* Open(Form1& owner);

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
    Form1& owner_;
};
