/*
 * Builds the modeless special character panel for the Translator page: a label and one drop-down
 * per entry of kLists, each holding its header and then that list's characters. Open reuses the
 * page's panel or builds one. The constructor lays out the controls and calls Form_Load, which
 * fills the lists, sets Loaded and places the panel near the main window's lower right corner. A
 * change of a list's shown entry to anything but the header types that entry into Text1, and
 * Escape in any list closes the panel through the event filter.
 */
#include "pages/translator/frmKeyBoard.h"

#include "host/PageHost.h"
#include "pages/translator/TranslatorPage.h"
#include "widgets/TextBox.h"
#include "widgets/Twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

namespace {

// One drop-down's contents: the header shown as its first entry, then each character of the string
// as an entry of its own.
struct CharacterList {
    const char* header;
    const char16_t* characters;
};

const CharacterList kLists[] = {
    {"a", u"\u00C0\u00E0\u00C1\u00E1\u00C2\u00E2\u00C3\u00E3\u00C4\u00E4\u00C5\u00E5"},
    {"e", u"\u00C8\u00E8\u00C9\u00E9\u00CA\u00EA\u00CB\u00EB"},
    {"i", u"\u00CC\u00EC\u00CD\u00ED\u00CE\u00EE\u00CF\u00EF"},
    {"o", u"\u00D2\u00F2\u00D3\u00F3\u00D4\u00F4\u00D5\u00F5\u00D6\u00F6"},
    {"u", u"\u00D9\u00F9\u00DA\u00FA\u00DB\u00FB\u00DC\u00FC"},
    {"Misc", u"\u00A2\u00A3\u00A4\u00A5\u00C6\u00E6\u00DF\u00C7\u00E7\u00D1\u00F1\u00FD\u00FF"
             u"\u00BF\u00A1"},
};
constexpr int kListCount = int(std::size(kLists));

// Panel size and the margins of its placement, in twips.
constexpr int kWidth = 5400;
constexpr int kHeight = 1560;
constexpr int kRightMargin = 315;
constexpr int kBottomMargin = 1215;

} // namespace

frmKeyBoard::frmKeyBoard(TranslatorPage& page)
    : QDialog(page.Host().Window()), page_(page), owner_(*page.Host().Window()) {
    setObjectName(QStringLiteral("frmKeyBoard"));
    setWindowTitle(QStringLiteral("Special Character Input Panel"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    Twips::SetWidth(this, kWidth);
    Twips::SetHeight(this, kHeight);
    setFixedSize(size());

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Twips::Move(Label1, 120, 90, kWidth - 240, 600);
    // The lists share the width inside the 120-twip side margins, with 60 twips between them:
    // (5400 - 240 - 5 * 60) / 6 = 810, so list 5 starts at 120 + 5 * 870 = 4470 and ends at 5280,
    // which is 120 twips from the right edge.
    const int listWidth = (kWidth - 240 - (kListCount - 1) * 60) / kListCount;
    for (int i = 0; i < kListCount; ++i) {
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
        Twips::Move(list, 120 + i * (listWidth + 60), 840, listWidth, 330);
        // The filter lets eventFilter see Escape before the list handles it.
        list->installEventFilter(this);
        // Like a list's Click: only a change of the shown entry chooses a character.
        connect(list, &QComboBox::currentIndexChanged, this, [this, i] { Combo1_Click(i); });
        Combo1.append(list);
    }
    Form_Load();
}

frmKeyBoard* frmKeyBoard::Open(TranslatorPage& page) {
    // A new panel is built and kept by the page only when the stored pointer does not cast to a
    // panel; an existing panel is only shown and raised.
    auto* panel = qobject_cast<frmKeyBoard*>(page.frmKeyBoard.data());
    if (!panel) {
        panel = new frmKeyBoard(page);
        page.frmKeyBoard = panel;
    }
    panel->show();
    panel->raise();
    return panel;
}

QString frmKeyBoard::Header(int index) {
    // An index outside kLists gives an empty string instead of reading past the table.
    return index >= 0 && index < kListCount ? QString::fromLatin1(kLists[index].header)
                                            : QString();
}

QString frmKeyBoard::Characters(int index) {
    return index >= 0 && index < kListCount ? QString::fromUtf16(kLists[index].characters)
                                            : QString();
}

void frmKeyBoard::Form_Load() {
    // Cleared first so that the clear, addItem and setCurrentIndex calls below, which can each
    // change the shown entry, type nothing through Combo1_Click.
    Loaded = false;
    for (int i = 0; i < kListCount; ++i) {
        QComboBox* list = Combo1[i];
        list->clear();
        list->addItem(Header(i));
        for (const QChar c : Characters(i))
            list->addItem(QString(c));
        list->setCurrentIndex(0);
    }
    Label1->setText(QStringLiteral("To insert special accented characters into translation "
                                   "simply select the character from one of the boxes below."));
    Loaded = true;

    // Bottom right of the main window.
    const QRect main = owner_.frameGeometry();
    // Worked in twips. With the main window at x 0 and 15000 twips wide, left = 15000 - 5400 - 315
    // = 9285, so the panel's right edge sits 315 twips inside the window's right edge. The top
    // uses the 1215-twip margin in the same way.
    const int left = Twips::FromPixels(&owner_, main.x()) +
                     Twips::FromPixels(&owner_, main.width()) - kWidth - kRightMargin;
    const int top = Twips::FromPixels(&owner_, main.y()) +
                    Twips::FromPixels(&owner_, main.height()) - kHeight - kBottomMargin;
    move(Twips::ToPixels(this, left), Twips::ToPixels(this, top));
}

void frmKeyBoard::Combo1_Click(int Index) {
    if (!Loaded || Index < 0 || Index >= Combo1.size())
        return;
    QComboBox* list = Combo1[Index];
    // Entry 0 is the header. Nothing is typed when the page has no source box.
    if (list->currentIndex() <= 0 || !page_.Text1)
        return;
    // Typed where the caret is, as a key would: no space before it.
    page_.Text1->SetSelText(list->currentText());
}

void frmKeyBoard::Combo1_KeyPress(int /*Index*/, int KeyAscii) {
    if (KeyAscii == 27)
        close();
}

bool frmKeyBoard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int index = Combo1.indexOf(qobject_cast<QComboBox*>(watched));
        // Only Escape in one of the lists is handled here. Returning true keeps the list from also
        // acting on it. Other keys and other objects go on to QDialog.
        if (index >= 0 && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            Combo1_KeyPress(index, 27);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
