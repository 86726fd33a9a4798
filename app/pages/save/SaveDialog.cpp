/*
 * Runs the save dialog for SaveDialog: the "Description|patterns" filter is turned into Qt's
 * filter string and gives the default extension, and the chosen path is left in FileName. A
 * process-wide Script lets tests answer the next ShowSave instead of a person, and it records the
 * filter offered and that a dialog was asked for. A scripted empty answer and a dialog closed
 * without a file both raise CancelError.
 */
#include "pages/save/SaveDialog.h"

#include "platform/NumberedError.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

struct Script {
    // Outer empty means no scripted answer; inner empty means a scripted cancel.
    std::optional<std::optional<QString>> next;
    QString lastFilter;
    bool shown = false;
};

Script& Scripted() {
    static Script script;
    return script;
}

// "RichText Files (*.rtf)|*.rtf" -> "RichText Files (*.rtf)" and its extension "rtf".
QString QtFilter(const QString& filter, QString* suffix) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts go in pairs (description, patterns); a trailing odd part is dropped, and the suffix
    // comes from the first pattern with an extension.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        filters << parts[i];
        if (suffix && suffix->isEmpty()) {
            const auto match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(parts[i + 1]);
            if (match.hasMatch())
                *suffix = match.captured(1);
        }
    }
    // A filter without '|' is offered whole.
    if (filters.isEmpty() && !filter.isEmpty())
        filters << filter;
    return filters.join(QStringLiteral(";;"));
}

[[noreturn]] void Cancelled() {
    throw platform::NumberedError(SaveDialog::CancelError, "Cancel was selected.", "CommonDialog");
}

} // namespace

SaveDialog& CD() {
    static SaveDialog dialog;
    return dialog;
}

void SaveDialog::ShowSave(QWidget* owner) {
    Script& script = Scripted();
    script.lastFilter = Filter;
    script.shown = true;
    QString suffix;
    const QString filters = QtFilter(Filter, &suffix);
    // A scripted answer is used once, and no dialog opens.
    if (script.next) {
        const std::optional<QString> answer = *script.next;
        script.next.reset();
        if (!answer || answer->isEmpty())
            Cancelled();
        FileName = *answer;
        return;
    }
    QString folder = FileName.isEmpty()
                         ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                         : QFileInfo(FileName).path();
    // A folder that does not exist would end up as the suggested file name.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog dialog(owner, QStringLiteral("Save As"), folder, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    // Without OverwritePrompt an existing file is replaced without asking.
    if (!(Flags & OverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        Cancelled();
    FileName = dialog.selectedFiles().constFirst();
}

void SaveDialog::SetNextFileName(const std::optional<QString>& name) {
    Scripted().next = name;
}

QString SaveDialog::LastFilter() {
    return Scripted().lastFilter;
}

bool SaveDialog::TakeShown() {
    const bool shown = Scripted().shown;
    Scripted().shown = false;
    return shown;
}
