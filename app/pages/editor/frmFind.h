#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace platform::richtext {
class RichTextBox;
}

// Find and replace in the editor: a find mode (text, three options, Find, Replace...,
// Cancel) and a replace mode entered from it (replacement text, Replace, Replace All).
// Modeless, owned by the main window; every search reads the editor afresh.
class frmFind : public QDialog {
    Q_OBJECT
public:
    frmFind(platform::richtext::RichTextBox* editor, QWidget* owner);

    void Form_Load();
    void cboFind_Change();
    void cmdFind_Click();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();
    void cmdCancel_Click();

    QLabel* lblFind = nullptr;
    QComboBox* cboFind = nullptr;
    QLabel* lblReplace = nullptr;
    QComboBox* cboReplace = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkNoHighlight = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    // The options of the box's search request, from the check boxes.
    short Options() const;
    // Back to a new search: "&Find", Replace and Replace All disabled.
    void EndSearch();

    platform::richtext::RichTextBox* editor_;
};
