/*
 * Lists the Dictionary page's stored definition documents in a modeless window and lets the user
 * open or delete them. ShowFor keeps one window per page in page.frmCache and loads it only when
 * it creates it. GetCache rebuilds the list from DefinitionStore on load and after each deletion
 * made through the buttons, so the list is never edited by hand. Each action runs inside
 * ErrorTrap::Guard under the form and procedure names. Viewing navigates the page's browser and
 * puts the word into page_.Text3.
 */
#include "pages/dictionary/frmCache.h"

#include "core/Err.h"
#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "host/PageHost.h"
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/DictionaryPage.h"
#include "platform/browser/WebBrowser.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Starts with two line breaks so the warning stands as its own paragraph under either confirmation
// question.
const QString NoUndo = QStringLiteral("\r\n\r\nYou will not be able to undo this operation.");

// The file name up to its last dot.
QString WordOf(const QString& path) {
    // Example: ".../apple.HTM" gives "apple.HTM", its last dot is at 5, so the word is "apple";
    // "my.word.HTM" keeps "my.word". A name with no dot gives -1, and left(-1) returns the whole
    // name.
    const QString name = QFileInfo(path).fileName();
    return name.left(name.lastIndexOf(QLatin1Char('.')));
}

void Delete(const QString& path) {
    // An empty path (a word with no stored document) raises 53 just like a failed removal; the
    // empty check comes first so QFile::remove never sees "".
    if (path.isEmpty() || !QFile::remove(path))
        Err::Raise(53, QStringLiteral("File not found"), QStringLiteral("frmCache"));
}

} // namespace

frmCache* frmCache::ShowFor(DictionaryPage& page) {
    // A new window is made, stored and loaded only when the page holds no frmCache; reopening an
    // existing one neither reloads its list nor moves it.
    auto* window = qobject_cast<frmCache*>(page.frmCache.data());
    if (!window) {
        window = new frmCache(page);
        page.frmCache = window;
        window->Form_Load();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

frmCache::frmCache(DictionaryPage& page) : QDialog(page.Host().Window()), page_(page) {
    setObjectName(QStringLiteral("frmCache"));
    setWindowTitle(QStringLiteral("Word History"));
    // Closing deletes the dialog, and its parent is the host's window, so it never outlives that
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    lstWords = new QListWidget(this);
    lstWords->setObjectName(QStringLiteral("lstWords"));
    // Several words can be selected: View and Clear All act on every selected row, Clear Selected
    // only on the current one.
    lstWords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstWords->setSortingEnabled(false);
    lstWords->setUniformItemSizes(true);
    lstWords->setAccessibleName(QStringLiteral("Words")); // no label stands before the list
    cmdViewWord = new QPushButton(QStringLiteral("&View"), this);
    cmdClearSelected = new QPushButton(QStringLiteral("Clear &Selected"), this);
    cmdClearCache = new QPushButton(QStringLiteral("Clear &All"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    Check1 = new QCheckBox(QStringLiteral("Keep Open"), this);
    Check1->setChecked(true);
    // It stays disabled until a row is clicked (lstWords_Click) and is disabled again by each
    // GetCache.
    cmdClearSelected->setEnabled(false);
    for (QPushButton* button : {cmdViewWord, cmdClearSelected, cmdClearCache, cmdClose})
        button->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdViewWord);
    buttons->addWidget(cmdClearSelected);
    buttons->addWidget(cmdClearCache);
    buttons->addStretch(1);
    buttons->addWidget(Check1);
    buttons->addWidget(cmdClose);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstWords, 1);
    layout->addLayout(buttons);
    resize(380, 320);

    // The clicked item is dropped; the handlers read the current or selected rows instead.
    connect(lstWords, &QListWidget::itemClicked, this, [this] { lstWords_Click(); });
    connect(lstWords, &QListWidget::itemDoubleClicked, this, [this] { lstWords_DblClick(); });
    connect(cmdViewWord, &QPushButton::clicked, this, &frmCache::cmdViewWord_Click);
    connect(cmdClearSelected, &QPushButton::clicked, this, &frmCache::cmdClearSelected_Click);
    connect(cmdClearCache, &QPushButton::clicked, this, &frmCache::cmdClearCache_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCache::cmdClose_Click);
}

void frmCache::Form_Load() {
    GetCache();
    const QRect main = page_.Host().Window()->frameGeometry();
    // Puts the dialog's top-left corner at the main window's centre: a frame at (100,100) sized
    // 800x600 puts it at (500,400).
    move(main.left() + main.width() / 2, main.top() + main.height() / 2);
}

void frmCache::GetCache() {
    ErrorTrap::Guard(QStringLiteral("frmCache"), QStringLiteral("GetCache"), [&] {
        lstWords->clear();
        // A fresh list has no current entry until it is clicked again.
        cmdClearSelected->setEnabled(false);
        QStringList words;
        for (const QString& path : DefinitionStore::DocumentFiles()) {
            // A word is listed once per marker line: a document with 0 lines adds nothing, one
            // with 2 lines shows its word twice.
            const int lines = DefinitionStore::MarkerLines(path);
            for (int i = 0; i < lines; ++i)
                words << WordOf(path);
        }
        lstWords->addItems(words);
    });
}

void frmCache::ClearCache() {
    ErrorTrap::Guard(QStringLiteral("frmcache"), QStringLiteral("ClearCache"), [&] {
        lstWords->clear();
        // Files are collected first and deleted afterwards, so the folder listing is not changed
        // while it is walked; a failed deletion raises and stops the rest. The list is emptied up
        // front and refilled by the caller.
        QStringList doomed;
        for (const QString& path : DefinitionStore::DocumentFiles()) {
            if (DefinitionStore::MarkerLines(path) > 0)
                doomed << path;
        }
        for (const QString& path : doomed)
            Delete(path);
    });
}

void frmCache::ClearWord(const QString& Word) {
    const QString path = DefinitionStore::StoredDocument(Word);
    // Unlike Delete, a missing document or a failed removal raises nothing.
    if (!path.isEmpty())
        QFile::remove(path);
}

QStringList frmCache::SelectedWords() const {
    // Rows are returned in list order, so a word listed twice comes back twice.
    QStringList words;
    for (int row = 0; row < lstWords->count(); ++row) {
        if (lstWords->item(row)->isSelected())
            words << lstWords->item(row)->text();
    }
    return words;
}

void frmCache::lstWords_Click() {
    // After a click, Enter triggers View.
    cmdViewWord->setDefault(true);
    cmdClearSelected->setEnabled(true);
}

void frmCache::lstWords_DblClick() {
    cmdViewWord_Click();
}

void frmCache::cmdViewWord_Click() {
    ErrorTrap::Guard(QStringLiteral("frmCache"), QStringLiteral("cmdViewWord_Click"), [&] {
        platform::browser::WebBrowser& wb1 = page_.Browser();
        // With several words selected, each navigation replaces the one before, and Text3 ends on
        // the last word.
        for (const QString& word : SelectedWords()) {
            QString path = DefinitionStore::StoredDocument(word);
            if (path.isEmpty())
                path = DefinitionStore::Folder() + word + QStringLiteral(".HTM");
            wb1.Navigate2(path);
            page_.Text3->setText(word);
        }
        if (!Check1->isChecked())
            close();
    });
}

void frmCache::cmdClearSelected_Click() {
    ErrorTrap::Guard(QStringLiteral("frmCache"), QStringLiteral("cmdViewWord_Click"), [&] {
        // Any answer other than 6 leaves the folder untouched.
        if (page_.Host().ShowMsg(QStringLiteral("Are you sure you want to clear the selected "
                                                "dictionary history item?") + NoUndo,
                                 36, modMain::ProductName) != 6)
            return;
        // Only the current item is deleted, even when more rows are selected.
        const QListWidgetItem* current = lstWords->currentItem();
        if (!current)
            Err::Raise(381, QStringLiteral("Invalid property array index"), QStringLiteral("frmCache"));
        Delete(DefinitionStore::StoredDocument(current->text()));
        GetCache();
    });
}

void frmCache::cmdClearCache_Click() {
    ErrorTrap::Guard(QStringLiteral("frmCache"), QStringLiteral("cmdClearCache_Click"), [&] {
        if (lstWords->count() == 0)
            return;
        // Nothing is asked or deleted when the list is empty.
        if (page_.Host().ShowMsg(
                QStringLiteral("Are you sure you want to clear dictionary history?") + NoUndo, 36,
                modMain::ProductName) != 6)
            return;
        const QStringList selected = SelectedWords();
        // With no selection every document with marker lines goes; otherwise only the selected
        // words, whose failures raise nothing.
        if (selected.isEmpty()) {
            ClearCache();
        } else {
            for (const QString& word : selected)
                ClearWord(word);
        }
        GetCache();
    });
}

void frmCache::cmdClose_Click() {
    // The dialog deletes itself on close, so the next ShowFor builds and loads a new one.
    close();
}
