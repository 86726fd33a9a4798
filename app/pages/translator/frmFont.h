#pragma once

#include <QDialog>
#include <QMap>
#include <QVector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace platform::colorpicker {
class clrPicker;
}

// Font Options: the font, style, size, colour, underline and strike-through of the
// Translator page's two text boxes, with a preview. Modeless, owned by the main window;
// nothing reaches the boxes before Apply or OK.
class frmFont : public QDialog {
    Q_OBJECT
public:
    // `source` supplies the font shown at load; Apply sets `targets`.
    frmFont(QPlainTextEdit* source, QVector<QPlainTextEdit*> targets, QWidget* owner);

    void Form_Load();
    void Combo1_Click(int Index);
    void Check1_Click(int Index);
    void clrPicker1_ColorPicked();
    void Command1_Click(int Index);

    QMap<int, QLabel*> Label1;
    QVector<QComboBox*> Combo1;
    QVector<QCheckBox*> Check1;
    platform::colorpicker::clrPicker* clrPicker1 = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* Label2 = nullptr;
    QVector<QPushButton*> Command1;

private:
    void Apply();
    void SetPreviewColor(const QColor& color);
    QColor PreviewColor() const;

    QPlainTextEdit* source_;
    QVector<QPlainTextEdit*> targets_;
};
