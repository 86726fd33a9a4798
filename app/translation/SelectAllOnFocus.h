#pragma once

#include <QObject>

// Selects the whole text of a box when it receives the focus, so typing replaces it.
class SelectAllOnFocus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void Watch(QObject* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
