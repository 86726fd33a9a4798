/*
 * Keeps undo and redo stacks of whole-document snapshots for one rich-text box. Each Change
 * restarts a single-shot timer. When the timer fires, a snapshot is pushed that shares unchanged
 * pieces with the one below it, and the redo stack is cleared. SelChange tracks the selection
 * between bursts, and that selection is stored on the snapshot underneath so Undo can restore it.
 * Undo and Redo move elements between the stacks with Tracking off, so their own text change is
 * not recorded. Create must run first, and the bottom snapshot is a baseline that is never undone.
 */
#include "editor/clsUndo.h"

#include "core/Err.h"
#include "core/modMain.h"

#include <QTimer>
#include <platform/richtext/RichTextBox.h>
#include <unordered_set>

clsUndo::clsUndo(QObject* parent) : QObject(parent) {}

clsUndo::~clsUndo() = default;

// Raising on a null argument lands in this function's own catch, so the caller gets false after
// the message.
bool clsUndo::Create(QObject* controls, platform::richtext::RichTextBox* box, int delay) {
    try {
        if (!controls || !box)
            Err::Raise(91, QStringLiteral("Object variable or With block variable not set"),
                       QStringLiteral("clsUndo"));
        // The timer is a child of controls, so it is deleted with them, not with this object.
        MyTimer = new QTimer(controls);
        MyTimer->setObjectName(QStringLiteral("UndoTimer_") + box->objectName());
        MyTimer->setSingleShot(true);
        MyTimer->stop();
        MyTimer->setInterval(delay);
        connect(MyTimer, &QTimer::timeout, this, &clsUndo::MyTimer_Timer);
        MyRichTextBox = box;
        connect(box, &platform::richtext::RichTextBox::Change, this,
                &clsUndo::MyRichTextBox_Change);
        connect(box, &platform::richtext::RichTextBox::SelChange, this,
                &clsUndo::MyRichTextBox_SelChange);
        connect(box, &platform::richtext::RichTextBox::KeyDown, this,
                &clsUndo::MyRichTextBox_KeyDown);
        // Reset starts the timer, so the first snapshot, the baseline, is of the text as it stands
        // after delay milliseconds.
        Reset();
        return true;
    } catch (...) {
        Err::SetFromCurrentException();
        // Exclamation icon with a Help button.
        modMain::ShowMsg(Err::Description(), 48 + 16384,
                         Err::Source() + QStringLiteral(" - Unexpected Error No. ") +
                             QString::number(Err::Number()));
        return false;
    }
}

void clsUndo::Reset() {
    UndoStack.clear();
    RedoStack.clear();
    Tracking = true;
    // This restarts the timer so a fresh baseline is taken. Before Create there is no timer, so no
    // snapshot is taken.
    MyRichTextBox_Change();
    emit StateChanged();
}

void clsUndo::MyTimer_Timer() {
    MyTimer->stop();
    if (!Tracking)
        return;
    // The element below gets the selection from before this burst. SelChange keeps Prev one move
    // behind Cur and stops updating while the timer runs.
    if (!UndoStack.empty()) {
        UndoStack.back()->SelStart = PrevSelStart;
        UndoStack.back()->SelLength = PrevSelLength;
    }
    auto element = std::make_shared<clsUndoElement>();
    element->TextRTF = SnapshotText::Make(MyRichTextBox->TextRTFBytes(),
                                          UndoStack.empty() ? nullptr : &UndoStack.back()->TextRTF);
    UndoStack.push_back(std::move(element));
    // A new edit after an undo drops the redo branch.
    RedoStack.clear();
    emit StateChanged();
    PrevSelStart = CurSelStart = MyRichTextBox->SelStart();
    PrevSelLength = CurSelLength = MyRichTextBox->SelLength();
}

void clsUndo::MyRichTextBox_Change() {
    if (!MyTimer)
        return;
    // Each change pushes the snapshot back by the full delay. While Tracking is off, a pending
    // snapshot is dropped.
    MyTimer->stop();
    if (Tracking)
        MyTimer->start();
}

void clsUndo::MyRichTextBox_SelChange() {
    // Moves made while a burst is pending are not recorded, so Prev and Cur keep the selection
    // from before the burst.
    if (!MyTimer || MyTimer->isActive())
        return;
    PrevSelStart = CurSelStart;
    PrevSelLength = CurSelLength;
    CurSelStart = MyRichTextBox->SelStart();
    CurSelLength = MyRichTextBox->SelLength();
}

void clsUndo::MyRichTextBox_KeyDown(int& KeyCode, int Shift) {
    // 90 and 89 are the codes of Z and Y, and Shift must be exactly 2. The key code is zeroed
    // through the reference.
    if (KeyCode == 90 && Shift == 2) {
        Undo();
        KeyCode = 0;
    } else if (KeyCode == 89 && Shift == 2) {
        Redo();
        KeyCode = 0;
    }
}

void clsUndo::Restore(const clsUndoElement& element) {
    MyRichTextBox->SetTextRTFBytes(element.TextRTF.Str());
}

void clsUndo::Undo() {
    // The bottom element is the baseline, so with one element there is nothing to go back to.
    if (UndoStack.size() < 2)
        return;
    // Tracking is off while restoring, so a Change raised by SetTextRTFBytes stops the timer and
    // starts no new snapshot.
    Tracking = false;
    // The first visible line is kept so the view stays in place after the text is replaced.
    const int firstLine = MyRichTextBox->GetFirstVisibleLine();
    RedoStack.push_back(UndoStack.back());
    UndoStack.pop_back();
    const clsUndoElement& element = *UndoStack.back();
    Restore(element);
    MyRichTextBox->LineScroll(firstLine);
    MyRichTextBox->SetSelStart(element.SelStart);
    MyRichTextBox->SetSelLength(element.SelLength);
    Tracking = true;
    emit StateChanged();
}

void clsUndo::Redo() {
    if (RedoStack.empty())
        return;
    Tracking = false;
    UndoStack.push_back(RedoStack.back());
    RedoStack.pop_back();
    const clsUndoElement& element = *UndoStack.back();
    Restore(element);
    MyRichTextBox->SetSelStart(element.SelStart);
    MyRichTextBox->SetSelLength(element.SelLength);
    Tracking = true;
    emit StateChanged();
}

// Example: two snapshots of four pieces each, sharing three, count five pieces, not eight.
size_t clsUndo::HeldBytes() const {
    // Every distinct piece once, however many snapshots share it.
    std::unordered_set<const std::string*> seen;
    size_t bytes = 0;
    for (const auto* stack : {&UndoStack, &RedoStack})
        for (const auto& element : *stack)
            for (const auto& piece : element->TextRTF.Pieces())
                if (seen.insert(piece.get()).second)
                    bytes += piece->size();
    return bytes;
}
