#pragma once

#include "editor/SnapshotText.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QTimer;
namespace platform::richtext {
class RichTextBox;
}

// One snapshot: the whole document as RTF, and where the selection goes when it is
// brought back (filled in when the next snapshot is pushed on top of it).
class clsUndoElement {
public:
    SnapshotText TextRTF;
    int SelStart = 0;
    int SelLength = 0;
};

// Undo and redo for a rich-text box by whole-document snapshots. A snapshot is taken
// when the text has not changed for `delay` milliseconds, so one burst of typing is one
// step. Snapshots share what they have in common (SnapshotText).
class clsUndo : public QObject {
    Q_OBJECT
public:
    explicit clsUndo(QObject* parent = nullptr);
    ~clsUndo() override;

    // Binds the engine to the box; the grouping timer becomes a child of `controls`,
    // named "UndoTimer_" + the box's name. False (after a message) when that fails.
    bool Create(QObject* controls, platform::richtext::RichTextBox* box, int delay);
    void Reset();
    void Undo();
    void Redo();
    bool canUndo() const { return UndoStack.size() > 1; }
    bool canRedo() const { return !RedoStack.empty(); }

    // For tests and measurements.
    int UndoCount() const { return static_cast<int>(UndoStack.size()); }
    int RedoCount() const { return static_cast<int>(RedoStack.size()); }
    QTimer* Timer() const { return MyTimer; }
    size_t HeldBytes() const;

signals:
    void StateChanged();

private:
    void MyTimer_Timer();
    void MyRichTextBox_Change();
    void MyRichTextBox_SelChange();
    void MyRichTextBox_KeyDown(int& KeyCode, int Shift);
    void Restore(const clsUndoElement& element);

    platform::richtext::RichTextBox* MyRichTextBox = nullptr;
    QTimer* MyTimer = nullptr;
    bool Tracking = false;
    std::vector<std::shared_ptr<clsUndoElement>> UndoStack;
    std::vector<std::shared_ptr<clsUndoElement>> RedoStack;
    int PrevSelStart = 0;
    int PrevSelLength = 0;
    int CurSelStart = 0;
    int CurSelLength = 0;
};
