/*
 * Exposes a Corvel button to assistive tools as a Qt accessible interface. The name falls back
 * from the widget's accessible name to the caption with its '&' marks removed, and then to the
 * tooltip. The state and the single action switch between checkable and plain press depending on
 * the control's check-box behaviour, and the action and its Alt key binding both go through the
 * control's own click handling. InstallCorvelAccessibility must run before Qt asks for an
 * interface, or Corvel widgets get the default one.
 */
#include "CorvelAccessible.h"

#include "corvel/Corvel.h"

#include <QKeySequence>

namespace corvel {

CorvelAccessible::CorvelAccessible(Corvel* control)
    : QAccessibleWidget(control, QAccessible::Button) {}

Corvel* CorvelAccessible::Control() const {
    return static_cast<Corvel*>(widget());
}

// Each single '&' is dropped, and each "&&" pair collapses to one '&'. For example, "Save &&
// &Exit" gives "Save & Exit", and a trailing lone '&' simply vanishes.
QString CaptionWithoutMarks(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

QString CorvelAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name: {
        // An accessible name set explicitly on the widget wins over the caption.
        QString name = widget()->accessibleName();
        if (name.isEmpty())
            name = CaptionWithoutMarks(Control()->Caption());
        // A picture-only button is named by its tooltip rather than by nothing at all.
        return name.isEmpty() ? Control()->ToolTipText() : name;
    }
    case QAccessible::Accelerator:
        // The access key is upper-cased and used as the Qt::Key value, so 'f' becomes Alt+F in the
        // platform's native spelling. A null key gives an empty string, which keyBindingsForAction
        // turns into an empty list.
        return Control()->AccessKey().isNull()
                   ? QString()
                   : QKeySequence(QKeyCombination(Qt::AltModifier,
                                                  static_cast<Qt::Key>(
                                                      Control()->AccessKey().toUpper().unicode())))
                         .toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State CorvelAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    // In check-box mode the checked flag mirrors Value. Otherwise hover is reported only once the
    // control has a painted surface.
    if (Control()->CheckBoxBehaviour()) {
        s.checkable = true;
        s.checked = Control()->Value();
    } else if (Control()->Surface().isNull() == false && Control()->IsOver()) {
        s.hotTracked = true;
    }
    return s;
}

QStringList CorvelAccessible::actionNames() const {
    return {Control()->CheckBoxBehaviour() ? toggleAction() : pressAction()};
}

void CorvelAccessible::doAction(const QString& actionName) {
    // Either action name is accepted whichever mode is on, because both lead to the same click.
    if (actionName != pressAction() && actionName != toggleAction()) {
        return;
    }
    // A press from an assistive tool is an access-key press: the same click handling.
    Control()->PressFromAssistiveTool();
}

QStringList CorvelAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() || actionName == toggleAction()) {
        const QString key = text(QAccessible::Accelerator);
        return key.isEmpty() ? QStringList() : QStringList{key};
    }
    return {};
}

void InstallCorvelAccessibility() {
    // The function-local static's initializer runs once, so repeated calls never stack factories.
    // The factory returns nullptr for every other class, which leaves those to Qt's own
    // interfaces.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className,
                                       QObject* object) -> QAccessibleInterface* {
            if (className == QLatin1String("corvel::Corvel") && object && object->isWidgetType()) {
                return new CorvelAccessible(static_cast<Corvel*>(object));
            }
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}

} // namespace corvel
