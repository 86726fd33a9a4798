/*
 * Passes the program's folder numbers straight to the desktop platform's special-folder lookup.
 */
#include "core/clsSplFolders.h"

#include "platform/desktop/SpecialFolders.h"

QString clsSplFolders::GetFolderPath(int folder) const {
    return platform::desktop::SpecialFolders::GetFolderPath(folder);
}
