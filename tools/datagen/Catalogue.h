#pragma once

#include "PictureSpec.h"

#include <QList>

// Every picture file of the data tree, under the names the program asks for.
namespace catalogue {

// Button icons of the pages, the navigation pane and the editor toolbar.
QList<PictureSpec> buttonIcons();
// Status lights, scroll arrows, the agent and reset icons, the program icon, the hand cursor.
QList<PictureSpec> miscellaneous();
// The menu pictures under images/.
QList<PictureSpec> menuPictures();

QList<PictureSpec> all();

} // namespace catalogue
