#pragma once

#include <QString>

class QWidget;
namespace corvel {
class Corvel;
}

// The stored properties of the main window's style buttons, in the control's bag text
// form, and the creation of a button from them through the control's own restore path.
namespace CorvelDesign {

// Every button of the main window is stored alike: type 2 "Windows 32-bit", scheme 1,
// focus rectangle on, mask colour used, pointer 1; its design caption is its name and
// its size is kept by the host in HIMETRIC.
QString StoredBag(const QString& name, int widthTwips, int heightTwips);

corvel::Corvel* Create(QWidget* parent, const QString& name, int left, int top, int width,
                       int height);

} // namespace CorvelDesign
