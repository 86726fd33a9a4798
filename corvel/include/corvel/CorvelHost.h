#pragma once

// What a window that hosts Corvel buttons provides to them. Every service has the
// default a plain Qt parent gets: run mode, the control's object name as its display
// name, the parent's font, not the default button, the position in the parent, and no
// one listening for property changes. A host overrides what it knows better.

#include "corvel/CorvelExport.h"

#include <QFont>
#include <QString>

class QWidget;

namespace corvel {

class CORVEL_EXPORT CorvelHost {
public:
    virtual ~CorvelHost();

    // False while a designer edits the window.
    virtual bool UserMode(const QWidget& control) const;
    // The name a new control takes as its caption.
    virtual QString DisplayName(const QWidget& control) const;
    // The font a new control starts with.
    virtual QFont Font(const QWidget& control) const;
    // Whether the control is drawn as the window's default button.
    virtual bool DisplayAsDefault(const QWidget& control) const;
    // The control's position in its parent, in pixels.
    virtual int Left(const QWidget& control) const;
    virtual int Top(const QWidget& control) const;
    // A persisted property changed; `name` is its notify name ("BCOL", "PICO", ...).
    virtual void PropertyChanged(const QWidget& control, const QString& name);

    // The shared host of controls that were given none.
    static CorvelHost& Default();
};

} // namespace corvel
