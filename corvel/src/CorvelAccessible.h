#pragma once

// What screen readers see of a button: a push button (checkable while its check-box
// behaviour is on) named by its caption without the '&' marks, with a press action.

#include <QAccessibleWidget>

namespace corvel {

class Corvel;

class CorvelAccessible : public QAccessibleWidget {
public:
    explicit CorvelAccessible(Corvel* control);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    Corvel* Control() const;
};

// Registers the interface factory once per process.
void InstallCorvelAccessibility();

// The caption as read aloud: "&&" shows one "&", a single "&" disappears.
QString CaptionWithoutMarks(const QString& caption);

} // namespace corvel
