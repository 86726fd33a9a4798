#pragma once

#include <QPixmap>
#include <QString>

class Form1;
class QAction;

// Gives every style button of the main window its caption, picture, look and tooltip,
// the menu items their pictures, and loads the status lights. A picture file that is
// missing raises error 53 (file not found) and ends the loading there.
class clsLoadImg {
public:
    void LoadAllPics(Form1& form);
    void LoadMenuImages(Form1& form);

    // A picture of the program folder ("data/icons/nav/0.ico"), matched without regard to
    // case; raises 53 when it is missing and 481 (invalid picture) when it cannot be read.
    static QPixmap LoadPicture(const QString& relativePath);

private:
    static void SetMenuPicture(QAction* item, const QString& relativePath);
};
