#pragma once

#include <QString>
#include <functional>

class QWidget;

// The main window's open dialog (CD) as the Reader page uses it.
namespace OpenDialog {

// Error raised when the person cancels the dialog.
constexpr long CancelError = 32755;

// Asks for an existing file. filter is "Description|*.a;*.b" (pairs separated by "|"),
// empty for every file. Returns the chosen path; raises CancelError when cancelled.
QString ShowOpen(QWidget* owner, const QString& filter);

// The same filter in the form the desktop's dialog reads: "Description (*.a *.b)".
QString DesktopFilter(const QString& filter);

// Tests answer in place of the person: the answerer gets the desktop filter and returns a
// path, or an empty text for Cancel. An empty function brings the real dialog back.
using Answerer = std::function<QString(const QString& desktopFilter)>;
void SetAnswerer(Answerer answerer);

} // namespace OpenDialog
