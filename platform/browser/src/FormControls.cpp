/*
 * Reads and changes form-control state by HTML's rules. The parsed markup holds the defaults, and
 * the DocumentData maps hold overrides: values for inputs and text areas, selectedness for
 * options, checkedness for checkboxes and radios. Reads consult an override first and fall back to
 * attributes or content. Writes touch only the maps, except that elements without a control value
 * get a value attribute. A select's current option is not stored but derived on each read from its
 * options' selectedness. formOwner decides which form a control belongs to, and radio groups are
 * scoped by it.
 */
#include "FormControls.h"

#include "DomNodes.h"

namespace platform::browser::forms {

namespace {

bool isSelectMultiple(const xmlNode* select) {
    return dom::hasAttr(select, "multiple");
}

// The nearest select ancestor, through optgroups or any other wrapper; null for an option outside
// a select.
xmlNodePtr enclosingSelect(const xmlNode* option) {
    for (xmlNodePtr p = option->parent; p; p = p->parent)
        if (dom::isElement(p, "select"))
            return p;
    return nullptr;
}

// An override in selectedness wins, even a false one; otherwise the selected attribute decides.
bool explicitlySelected(const DocumentData& data, const xmlNode* option) {
    const auto it = data.selectedness.find(const_cast<xmlNodePtr>(option));
    return it != data.selectedness.end() ? it->second : dom::hasAttr(option, "selected");
}

// A single-choice select shown as a drop-down always has a choice: the last selected
// option, else the first option that is not disabled.
xmlNodePtr singleChoice(const DocumentData& data, const xmlNode* select) {
    const auto options = optionsOf(select);
    xmlNodePtr chosen = nullptr;
    bool setByProgram = false;
    // The last selected option wins, so when two options carry selected only the later one is
    // chosen.
    for (xmlNodePtr o : options) {
        if (explicitlySelected(data, o))
            chosen = o;
        // Notes whether any option has an override at all, true or false.
        setByProgram = setByProgram || data.selectedness.count(o) > 0;
    }
    // A value set to one no option has leaves the select without a choice.
    if (chosen || setByProgram)
        return chosen;
    // A size above 1 makes a list box, which may show no choice. A size of 0 or 1, or an
    // unparsable one (toInt gives 0), stays a drop-down. Example: size="3" returns null here.
    bool dropDown = true;
    if (dom::hasAttr(select, "size"))
        dropDown = dom::attr(select, "size").trimmed().toInt() <= 1;
    if (!dropDown)
        return nullptr;
    // The first option without a disabled attribute; null when all options are disabled or there
    // are none.
    for (xmlNodePtr o : options)
        if (!dom::hasAttr(o, "disabled"))
            return o;
    return nullptr;
}

QString textareaDefault(const xmlNode* textarea) {
    QString text = dom::textContent(textarea);
    // HTML drops one line break right after the opening tag.
    if (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    else if (text.startsWith(QLatin1Char('\n')) || text.startsWith(QLatin1Char('\r')))
        text.remove(0, 1);
    return text;
}

} // namespace

// A missing or unknown type counts as text. Example: type=" CheckBox " gives checkbox, and
// type="foo" gives text.
QString inputType(const xmlNode* input) {
    static const QStringList known = {"hidden",   "text",           "search", "tel",    "url",
                                      "email",    "password",       "date",   "month",  "week",
                                      "time",     "datetime-local", "number", "range",  "color",
                                      "checkbox", "radio",          "file",   "submit", "image",
                                      "reset",    "button"};
    const QString type = dom::attr(input, "type").trimmed().toLower();
    return known.contains(type) ? type : QStringLiteral("text");
}

std::vector<xmlNodePtr> optionsOf(const xmlNode* select) {
    std::vector<xmlNodePtr> out;
    dom::walk(select, [&](xmlNodePtr n) {
        if (dom::isElement(n, "option"))
            out.push_back(n);
        // Selects nested inside this one are not entered, so their options are not counted as this
        // select's.
        return !dom::isElement(n, "select") || n == select;
    });
    return out;
}

// Without a value attribute, the option's text with whitespace collapsed stands in. Example:
// "<option>  Red\n wine </option>" gives "Red wine".
QString optionValue(const xmlNode* option) {
    return dom::hasAttr(option, "value") ? dom::attr(option, "value")
                                         : dom::textContent(option).simplified();
}

// Multiple selects and stray options use their own flag. A single select compares with its derived
// choice, so at most one of its options reads as selected.
bool isSelected(const DocumentData& data, const xmlNode* option) {
    const xmlNodePtr select = enclosingSelect(option);
    if (!select || isSelectMultiple(select))
        return explicitlySelected(data, option);
    return singleChoice(data, select) == option;
}

QString controlValue(const DocumentData& data, const xmlNode* element) {
    const auto dirty = data.values.find(const_cast<xmlNodePtr>(element));
    const QString tag = dom::tagOf(element);
    if (tag == "input") {
        // An input's override wins. Otherwise a checkbox or radio without a value attribute
        // reports "on", and every other input reports its value attribute.
        if (dirty != data.values.end())
            return dirty->second;
        const QString type = inputType(element);
        if ((type == "checkbox" || type == "radio") && !dom::hasAttr(element, "value"))
            return QStringLiteral("on");
        return dom::attr(element, "value");
    }
    if (tag == "textarea")
        return dirty != data.values.end() ? dirty->second : textareaDefault(element);
    // The first selected option's value; with none selected the result is an empty string.
    if (tag == "select") {
        for (xmlNodePtr o : optionsOf(element))
            if (isSelected(data, o))
                return optionValue(o);
        return {};
    }
    if (tag == "option")
        return optionValue(element);
    return dom::attr(element, "value");
}

void setControlValue(DocumentData& data, xmlNodePtr element, const QString& value) {
    const QString tag = dom::tagOf(element);
    if (tag == "select") {
        // Setting a select's value selects the first option with that value, or none.
        bool done = false;
        // Every option gets an explicit override, true for the first match only. Later options
        // with the same value end up unselected, and a value no option has clears all of them;
        // singleChoice then returns null because setByProgram is set.
        for (xmlNodePtr o : optionsOf(element)) {
            const bool pick = !done && optionValue(o) == value;
            data.selectedness[o] = pick;
            done = done || pick;
        }
        return;
    }
    if (tag == "input" || tag == "textarea") {
        // The override lives only in the map; the markup's value attribute and text stay the
        // defaults.
        data.values[element] = value;
        return;
    }
    // Elements without a control value keep it as their attribute, as scripts see it.
    xmlSetProp(element, BAD_CAST "value", BAD_CAST value.toUtf8().constData());
}

// An override wins over the checked attribute.
bool isChecked(const DocumentData& data, const xmlNode* input) {
    const auto it = data.checkedness.find(const_cast<xmlNodePtr>(input));
    return it != data.checkedness.end() ? it->second : dom::hasAttr(input, "checked");
}

void setChecked(DocumentData& data, xmlNodePtr input, bool checked) {
    // Checking a radio button unchecks the others of its group in the same form.
    if (checked && inputType(input) == "radio") {
        const QString group = dom::attr(input, "name");
        const xmlNodePtr owner = formOwner(data, input);
        // The whole document is searched, because a form attribute can place group members outside
        // the form element. A radio without a name unchecks nothing.
        dom::walk(reinterpret_cast<xmlNode*>(data.doc), [&](xmlNodePtr n) {
            if (n != input && dom::isElement(n, "input") && inputType(n) == "radio" &&
                !group.isEmpty() && dom::attr(n, "name") == group && formOwner(data, n) == owner)
                data.checkedness[n] = false;
            return true;
        });
    }
    // Set after the loop, which skips input itself. Unchecking a radio leaves the other members of
    // its group as they were.
    data.checkedness[input] = checked;
}

xmlNodePtr formOwner(const DocumentData& data, const xmlNode* control) {
    // The first element in document order with that id decides. The control has no owner unless
    // that element is a form, and its ancestors are not consulted.
    if (dom::hasAttr(control, "form")) {
        const QString id = dom::attr(control, "form");
        xmlNodePtr found = nullptr;
        dom::walk(reinterpret_cast<xmlNode*>(data.doc), [&](xmlNodePtr n) {
            if (!found && n->type == XML_ELEMENT_NODE && dom::attr(n, "id") == id)
                found = n;
            return found == nullptr;
        });
        return dom::isElement(found, "form") ? found : nullptr;
    }
    // Without a form attribute, the owner is the nearest form ancestor, or null.
    for (xmlNodePtr p = control->parent; p; p = p->parent)
        if (dom::isElement(p, "form"))
            return p;
    return nullptr;
}

bool isDisabled(const xmlNode* control) {
    if (dom::hasAttr(control, "disabled"))
        return true;
    // A disabled fieldset disables its controls, except those in its first legend.
    const xmlNode* child = control;
    // child trails p by one step, so at each disabled fieldset child is the fieldset's own child
    // on the path to control.
    for (xmlNodePtr p = control->parent; p; child = p, p = p->parent) {
        if (dom::isElement(p, "fieldset") && dom::hasAttr(p, "disabled")) {
            const xmlNodePtr legend = dom::firstElementChild(p, "legend");
            // Only the fieldset's first legend child escapes, and only controls inside it.
            if (child != legend)
                return true;
        }
    }
    return false;
}

} // namespace platform::browser::forms
