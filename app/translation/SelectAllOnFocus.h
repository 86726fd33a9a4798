#pragma once

#include <QObject>

// Selects the whole text of a box when a person moves the focus into it (click, Tab,
// access key), so typing replaces it; not when the focus merely returns with its window.
class SelectAllOnFocus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void Watch(QObject* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
