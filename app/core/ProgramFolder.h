#pragma once

#include <QString>

// The program folder is the folder of the program file; the data tree lies beside it.
namespace ProgramFolder {

QString Path();
// A path under the program folder written the program's way ("\data\sounds\start.wav"),
// resolved on disk without regard to case.
QString Resolve(const QString& relativePath);

} // namespace ProgramFolder
