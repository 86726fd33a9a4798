/*
 * Creates one folder through QDir::mkdir and ignores the result, so its parent must already exist.
 */
#include "core/clsFS.h"

#include <QDir>

void clsFS::CreateDir(const QString& path) const {
    QDir().mkdir(path);
}
