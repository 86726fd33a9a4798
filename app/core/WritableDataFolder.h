#pragma once

#include <QString>

// The folder of the data tree that the program writes into ("definitions", "temp"): the
// one beside the program when it can be written, else the same name under the per-user
// data folder ($XDG_DATA_HOME, else ~/.local/share, then "Quillmere/Parlavox/"), as for an
// installed copy whose program folder is read-only. The result ends with "/" and is not
// created here.
QString WritableDataFolder(const QString& name);
// The same rule for a program installed in programFolder.
QString WritableDataFolderIn(const QString& programFolder, const QString& name);
