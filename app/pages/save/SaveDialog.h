#pragma once

#include <QString>
#include <optional>

class QWidget;

// The save dialog (`CD`): set FileName and Filter ("Description (*.ext)|*.ext"), call
// ShowSave, read FileName. Cancel raises error 32755. A person may name a new file; naming
// one that exists asks before replacing it. The default extension is the filter's.
class SaveDialog {
public:
    static constexpr long CancelError = 32755;
    static constexpr int OverwritePrompt = 0x2;
    static constexpr int HideReadOnly = 0x4;
    static constexpr int PathMustExist = 0x800;
    static constexpr int FileMustExist = 0x1000;

    QString FileName;
    QString Filter;
    // The design's flags. File-must-exist is an open-dialog rule and is not applied when
    // saving: it would refuse every new name.
    int Flags = 0;

    void ShowSave(QWidget* owner);

    // Tests answer the dialog instead of a person: the next ShowSave returns this name, or
    // cancels when it is empty; the question about replacing a file is then not asked.
    static void SetNextFileName(const std::optional<QString>& name);
    // Which filter the last ShowSave offered (tests).
    static QString LastFilter();
    // Whether a dialog was shown since the last call (tests).
    static bool TakeShown();
};

// The main window's one save dialog.
SaveDialog& CD();
