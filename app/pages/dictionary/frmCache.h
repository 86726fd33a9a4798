#pragma once

#include <QDialog>
#include <QString>

class DictionaryPage;
class QCheckBox;
class QListWidget;
class QPushButton;

// "Word History": the words whose definition documents are stored, shown in the
// Dictionary page on request, deleted one by one or all together. The definitions folder
// is the history; the window keeps nothing of its own.
class frmCache : public QDialog {
    Q_OBJECT

public:
    // Shows the page's history window, modeless and owned by the host's window; creates and
    // loads it when there is none.
    static frmCache* ShowFor(DictionaryPage& page);

    explicit frmCache(DictionaryPage& page);

    void Form_Load();
    // Rebuilds the list from the folder.
    void GetCache();
    // Deletes every definition document of the folder.
    void ClearCache();
    // Deletes one word's document.
    void ClearWord(const QString& Word);

    void lstWords_Click();
    void lstWords_DblClick();
    void cmdViewWord_Click();
    void cmdClearSelected_Click();
    void cmdClearCache_Click();
    void cmdClose_Click();

    QListWidget* lstWords = nullptr;
    QPushButton* cmdViewWord = nullptr;
    QPushButton* cmdClearSelected = nullptr;
    QPushButton* cmdClearCache = nullptr;
    QPushButton* cmdClose = nullptr;
    QCheckBox* Check1 = nullptr;

private:
    QStringList SelectedWords() const;

    DictionaryPage& page_;
};
