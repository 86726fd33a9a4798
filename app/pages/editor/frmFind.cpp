/*
 * Builds the modeless find-and-replace dialog for a rich-text editor and runs its searches against
 * it. The constructor lays out the controls in twips, connects the buttons and then runs
 * Form_Load, which starts in find mode with the replace row hidden and the editor's selection as
 * the search text. The Find button's caption holds the search state: "&Find" searches from the
 * top, and after a match it becomes "&Find Next", which searches on from the current selection.
 * EndSearch puts the caption back. The first press of Replace only reveals the replace row; later
 * presses replace the selection and find the next match, and Replace All loops inside one edit
 * group.
 */
#include "pages/editor/frmFind.h"

#include "core/Err.h"
#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <platform/richtext/RichTextBox.h>

namespace {

// The form name that every handler passes to ErrorTrap::Guard.
const QString kForm = QStringLiteral("FrmFind");
// The Replace button's top in find mode; entering replace mode moves it down to
// kReplaceTopReplace.
constexpr int kReplaceTopFind = 825;
constexpr int kReplaceTopReplace = 1080;

// Places a new widget in twips and returns it, so creating, placing and storing a control fit in
// one expression.
template <typename W> W* At(W* w, int left, int top, int width, int height) {
    Twips::Move(w, left, top, width, height);
    return w;
}

} // namespace

frmFind::frmFind(platform::richtext::RichTextBox* editor, QWidget* owner)
    : QDialog(owner), editor_(editor) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    // Closing the dialog, whether with Cancel or the title bar, deletes it, so anything that holds
    // it must expect the pointer to go away.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    lblFind = At(new QLabel(QStringLiteral("Fin&d What:"), this), 120, 165, 1200, 255);
    cboFind = At(new QComboBox(this), 1320, 120, 2900, 315);
    cboFind->setEditable(true);
    // The label's &d mnemonic moves focus to the combo box beside it.
    lblFind->setBuddy(cboFind);
    lblReplace = At(new QLabel(QStringLiteral("Replace &With:"), this), 120, 585, 1200, 255);
    cboReplace = At(new QComboBox(this), 1320, 540, 2900, 315);
    cboReplace->setEditable(true);
    lblReplace->setBuddy(cboReplace);
    Frame1 = At(new QGroupBox(QStringLiteral("Search Options"), this), 120, 1000, 4100, 1150);
    chkNoHighlight =
        At(new QCheckBox(QStringLiteral("No &Highlight"), Frame1), 150, 270, 3700, 255);
    chkMatchCase = At(new QCheckBox(QStringLiteral("Match Ca&se"), Frame1), 150, 555, 3700, 255);
    chkWholeWord =
        At(new QCheckBox(QStringLiteral("Find Whole Word &Only"), Frame1), 150, 840, 3700, 255);
    cmdFind = At(new QPushButton(QStringLiteral("&Find"), this), 4380, 120, 1335, 345);
    cmdCancel = At(new QPushButton(QStringLiteral("Cancel"), this), 4380, 480, 1335, 345);
    cmdReplace =
        At(new QPushButton(QStringLiteral("&Replace..."), this), 4380, kReplaceTopFind, 1335, 345);
    cmdReplaceAll =
        At(new QPushButton(QStringLiteral("Replace &All"), this), 4380, 1440, 1335, 345);
    // Enter in the search box presses Find.
    cmdFind->setDefault(true);
    // The fixed size is given in twips and converted to pixels for this widget.
    setFixedSize(Twips::ToPixels(this, 5850), Twips::ToPixels(this, 2300));

    connect(cboFind, &QComboBox::editTextChanged, this, &frmFind::cboFind_Change);
    connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &frmFind::cmdReplace_Click);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmFind::cmdReplaceAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFind::cmdCancel_Click);
    Form_Load();
}

void frmFind::Form_Load() {
    using ErrorTrap::Skip;
    // Sets up find mode: Replace... sits at its find-mode top, and the replacement label, box and
    // Replace All are hidden.
    Skip([&] { Twips::SetTop(cmdReplace, kReplaceTopFind); });
    Skip([&] {
        lblReplace->hide();
        cboReplace->hide();
        cmdReplaceAll->hide();
    });
    Skip([&] {
        // The selection seeds the search text both as a list entry and as the edit text. When
        // nothing is selected, the list gains an empty entry.
        const QString selected = editor_->SelText();
        cboFind->addItem(selected);
        cboFind->setEditText(selected);
    });
    // Matches the Replace buttons to the seeded text, so with no selection both start disabled.
    cboFind_Change();
}

// Adds each checked box's flag once; with no box checked the result is 0, a plain search.
short frmFind::Options() const {
    short options = 0;
    if (chkNoHighlight->isChecked())
        options += platform::richtext::rtfNoHighlight;
    if (chkWholeWord->isChecked())
        options += platform::richtext::rtfWholeWord;
    if (chkMatchCase->isChecked())
        options += platform::richtext::rtfMatchCase;
    return options;
}

void frmFind::EndSearch() {
    cmdFind->setText(QStringLiteral("&Find"));
    cmdReplace->setEnabled(false);
    cmdReplaceAll->setEnabled(false);
}

void frmFind::cboFind_Change() {
    // Any search text enables both Replace buttons, so typing after EndSearch makes them available
    // again even though the caption stays "&Find".
    const bool any = !cboFind->currentText().isEmpty();
    cmdReplace->setEnabled(any);
    cmdReplaceAll->setEnabled(any);
}

void frmFind::cmdFind_Click() {
    ErrorTrap::Guard(kForm, QStringLiteral("cmdFind_Click"), [&] {
        const QString what = cboFind->currentText();
        // "&Find" starts a search from position 0; any other caption continues after the current
        // selection.
        if (cmdFind->text() == QLatin1String("&Find")) {
            // A -1 result means no match. The caption stays "&Find" and the Replace buttons keep
            // their state.
            if (editor_->Find(what, 0, -1, Options()) == -1) {
                modMain::ShowMsg(QStringLiteral("Connot find \"") + what + QLatin1Char('"'), 64,
                                 QStringLiteral("Find"));
                return;
            }
            // Focus goes to the editor so the match is shown there; the dialog stays open because
            // it is modeless.
            editor_->setFocus();
            cmdReplace->setEnabled(true);
            cmdReplaceAll->setEnabled(true);
            cmdFind->setText(QStringLiteral("&Find Next"));
        } else {
            // The search resumes at the end of the selection. For example, a match at 10 with
            // length 4 resumes at 14, so the same match is not found again.
            const int from = editor_->SelStart() + editor_->SelLength();
            if (editor_->Find(what, from, -1, Options()) == -1) {
                // At the end of the text the dialog returns to "&Find", so the next click searches
                // from the top again.
                modMain::ShowMsg(QStringLiteral("Text not found"), 64, modMain::ProductName);
                EndSearch();
                return;
            }
            editor_->setFocus();
        }
    });
}

void frmFind::cmdReplace_Click() {
    ErrorTrap::Guard(kForm, QStringLiteral("cmdReplace_Click"), [&] {
        // The first press only switches to replace mode. No text is replaced until the button is
        // pressed again as "&Replace".
        if (cmdReplace->text() == QLatin1String("&Replace...")) {
            Twips::SetTop(cmdReplace, kReplaceTopReplace);
            cmdReplace->setText(QStringLiteral("&Replace"));
            lblReplace->show();
            cboReplace->show();
            cmdReplaceAll->show();
            return;
        }
        // The replacement must land on the match, so the match is always selected, even
        // with No Highlight checked.
        const short options = Options() & ~platform::richtext::rtfNoHighlight;
        // Overwrites whatever is selected in the editor: the last match, or the user's own
        // selection if they changed it.
        editor_->SetSelText(cboReplace->currentText());
        // The search resumes after the inserted text, so a replacement that contains the search
        // text, such as "a" replaced by "aa", is not matched again.
        const int from = editor_->SelStart() + editor_->SelLength();
        if (editor_->Find(cboFind->currentText(), from, -1, options) == -1) {
            modMain::ShowMsg(QStringLiteral("Text not found"), 64,
                             QStringLiteral("Text not found"));
            EndSearch();
            return;
        }
        editor_->setFocus();
    });
}

void frmFind::cmdReplaceAll_Click() {
    ErrorTrap::Guard(kForm, QStringLiteral("cmdReplaceAll_Click"), [&] {
        // As in Replace, each match is selected so that it is the text replaced; and the
        // next search starts after the inserted text, so the loop always ends.
        const short options = Options() & ~platform::richtext::rtfNoHighlight;
        const QString what = cboFind->currentText();
        const QString with = cboReplace->currentText();
        short count = 0;
        int start = 0;
        // The destructor runs EndSearch whether the lambda returns normally or leaves through an
        // exception.
        struct EndOnExit {
            frmFind* window;
            ~EndOnExit() { window->EndSearch(); }
        } end{this};
        {
            // One change for the document, laid out once and not after every replacement;
            // it ends before any message shows.
            const platform::richtext::RichTextBox::EditGroup group(*editor_);
            while (true) {
                // Starting at 0 covers the whole text, whatever is selected.
                if (editor_->Find(what, start, -1, options) == -1)
                    break;
                // count is a short, so at 32767 replacements the loop stops with error 6 instead
                // of letting the counter wrap.
                if (count == std::numeric_limits<short>::max())
                    Err::Raise(6, QStringLiteral("Overflow"), QStringLiteral("Parlavox"));
                ++count;
                editor_->SetSelText(with);
                start = editor_->SelStart() + editor_->SelLength();
            }
        }
        // When nothing was replaced, no message is shown; the dialog just goes back to find state.
        if (count > 0)
            modMain::ShowMsg(QStringLiteral("The specified region has been searched. \r\n") +
                                 QString::number(count) +
                                 QStringLiteral(" replacements have been made."),
                             64, QStringLiteral("ReplaceAll"));
    });
}

void frmFind::cmdCancel_Click() {
    close();
}
