#include "translation/SelectAllOnFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

void SelectAllOnFocus::Watch(QObject* box) {
    if (box)
        box->installEventFilter(this);
}

bool SelectAllOnFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The focus coming back with its window (from the special character panel, another
        // program or a menu) is no choice of the box: selecting all there would make the
        // next character typed or chosen replace the whole text.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QObject::eventFilter(watched, event);
        // After the event: a mouse press that gave the focus would otherwise place the
        // caret over the selection.
        QPointer<QObject> box(watched);
        QTimer::singleShot(0, this, [box] {
            if (auto* edit = qobject_cast<QPlainTextEdit*>(box.data()))
                edit->selectAll();
            else if (auto* line = qobject_cast<QLineEdit*>(box.data()))
                line->selectAll();
        });
    }
    return QObject::eventFilter(watched, event);
}
