#include "translation/SelectAllOnFocus.h"

#include <QEvent>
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
