#pragma once

#include <QString>

// Where the program writes the writable parts of its data tree (definitions, temp). An
// installed copy's program folder is read-only; the same relative path then lives under the
// per-user data folder instead: $XDG_DATA_HOME (absolute only), else ~/.local/share,
// followed by "Quillmere/Parlavox/".
namespace WritableDataFolder {

// The per-user data folder, with a "/" at its end.
QString UserDataFolder();

// The place to write a data-tree path written the program's way ("\data\temp\pdftemp.txt"):
// under the program folder while its folder there can be created and written, else under
// the per-user data folder, whose folders are made as needed.
QString Resolve(const QString& relativePath);

// The same choice with another program folder (tests).
QString ResolveIn(const QString& programFolder, const QString& relativePath);

// The folder data/<name> to write into ("definitions", "temp"), by the same rule, with "/"
// at its end; existing names are matched without regard to case, and nothing is created.
QString Folder(const QString& name);
// The same rule for a program installed in programFolder.
QString FolderIn(const QString& programFolder, const QString& name);

} // namespace WritableDataFolder
