#pragma once

#include <QWidget>

// Closes a window and deletes it at once; nothing for none.
inline void Unload(QWidget* window) {
    if (!window)
        return;
    window->close();
    delete window;
}
