#pragma once

#include <QPainter>
#include <QPoint>
#include <QString>

// One picture file of the data tree: where it goes, what kind of file it is and how it is drawn.
struct PictureSpec {
    enum class Kind {
        Icon,       // .ico holding 16 x 16 and 32 x 32 images with alpha
        AppIcon,    // .ico holding every size a window manager or tray asks for
        MenuBitmap, // 16 x 16 .bmp on magenta, the mask colour the menus key out
        Cursor,     // 32 x 32 .cur with a hot spot
    };
    QString path; // relative to the data folder, '/' separated
    Kind kind;
    void (*draw)(QPainter&);
    QPoint hotSpot{};
};
