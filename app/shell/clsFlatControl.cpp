/*
 * Only a QFrame gets the plain one-pixel box; any other widget is left as it is.
 */
#include "shell/clsFlatControl.h"

#include <QFrame>

void clsFlatControl::FlatBorder(QWidget* window) const {
    if (auto* frame = qobject_cast<QFrame*>(window)) {
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        frame->setLineWidth(1);
    }
}
