/*
 * Wraps one node of a parsed page together with a shared pointer to its DocumentData, so a held
 * element keeps the page's tree and form side tables alive. Every member starts with requireNode,
 * which throws a NumberedError for a null element. It then reads the node through the dom helpers,
 * the forms functions or the serialiser. Values and checked state go through the forms side tables
 * rather than the markup. submit builds a FormSubmission and passes it to the document's submit
 * handler.
 */
#include "platform/browser/HtmlElement.h"

#include "DocumentData.h"
#include "DomNodes.h"
#include "FormControls.h"
#include "FormEncoder.h"
#include "HtmlSerializer.h"
#include "InnerText.h"
#include "platform/NumberedError.h"
#include "platform/browser/ElementCollection.h"

namespace platform::browser {

namespace {

xmlNodePtr nodeOf(void* handle) {
    return static_cast<xmlNodePtr>(handle);
}

} // namespace

// A null node drops the document pointer too, so a null element keeps no page alive.
HtmlElement::HtmlElement(std::shared_ptr<DocumentData> data, void* node)
    : data_(node ? std::move(data) : nullptr), node_(node) {}

void HtmlElement::requireNode() const {
    if (!node_)
        throw NumberedError(91, "Object variable or With block variable not set", "HtmlElement");
}

QString HtmlElement::tagName() const {
    requireNode();
    // Returned upper case: a <div> gives "DIV".
    return dom::tagOf(nodeOf(node_)).toUpper();
}

// id and name go through getAttribute, so they return whatever dom::attr gives for an absent
// attribute.
QString HtmlElement::id() const {
    return getAttribute(QStringLiteral("id"));
}
QString HtmlElement::name() const {
    return getAttribute(QStringLiteral("name"));
}

bool HtmlElement::hasAttribute(const QString& attribute) const {
    requireNode();
    return dom::hasAttr(nodeOf(node_), attribute.toUtf8().constData());
}

QString HtmlElement::getAttribute(const QString& attribute) const {
    requireNode();
    return dom::attr(nodeOf(node_), attribute.toUtf8().constData());
}

QString HtmlElement::innerText() const {
    requireNode();
    const QString tag = dom::tagOf(nodeOf(node_));
    // A control's text is what it holds, not its (hidden) markup.
    if (tag == "textarea" || tag == "option")
        return forms::controlValue(*data_, nodeOf(node_));
    return browser::innerText(nodeOf(node_));
}

QString HtmlElement::innerHTML() const {
    requireNode();
    // The serialiser returns UTF-8 bytes, which are decoded back to a QString here.
    return QString::fromUtf8(innerMarkup(data_->doc, nodeOf(node_)));
}

QString HtmlElement::outerHTML() const {
    requireNode();
    return QString::fromUtf8(outerMarkup(data_->doc, nodeOf(node_)));
}

QString HtmlElement::value() const {
    requireNode();
    return forms::controlValue(*data_, nodeOf(node_));
}

void HtmlElement::setValue(const QString& value) {
    requireNode();
    forms::setControlValue(*data_, nodeOf(node_), value);
}

bool HtmlElement::checked() const {
    requireNode();
    return forms::isChecked(*data_, nodeOf(node_));
}

void HtmlElement::setChecked(bool checked) {
    requireNode();
    forms::setChecked(*data_, nodeOf(node_), checked);
}

HtmlElement HtmlElement::parentElement() const {
    requireNode();
    xmlNodePtr parent = nodeOf(node_)->parent;
    // A parent that is not an element, such as the document node above <html>, gives a null
    // element.
    return parent && parent->type == XML_ELEMENT_NODE ? HtmlElement(data_, parent) : HtmlElement();
}

HtmlElement HtmlElement::form() const {
    requireNode();
    // When formOwner returns null, the constructor yields a null element.
    return HtmlElement(data_, forms::formOwner(*data_, nodeOf(node_)));
}

ElementCollection HtmlElement::all(const QString& nameOrId) const {
    requireNode();
    std::vector<HtmlElement> found;
    // Matching uses ==, so it is case-sensitive; every element whose name or id equals nameOrId is
    // collected, in walk order.
    dom::walk(nodeOf(node_), [&](xmlNodePtr n) {
        if (n->type == XML_ELEMENT_NODE &&
            (dom::attr(n, "name") == nameOrId || dom::attr(n, "id") == nameOrId))
            found.emplace_back(data_, n);
        return true;
    });
    return ElementCollection(std::move(found));
}

ElementCollection HtmlElement::getElementsByTagName(const QString& tag) const {
    requireNode();
    // Lower-cased to compare with dom::tagOf, which the code elsewhere compares against lower-case
    // names; "*" matches every element.
    const QString wanted = tag.toLower();
    std::vector<HtmlElement> found;
    dom::walk(nodeOf(node_), [&](xmlNodePtr n) {
        if (n->type == XML_ELEMENT_NODE && (wanted == "*" || dom::tagOf(n) == wanted))
            found.emplace_back(data_, n);
        return true;
    });
    return ElementCollection(std::move(found));
}

void HtmlElement::submit() const {
    requireNode();
    // submit on any element other than a form throws instead of doing nothing.
    if (!dom::isElement(nodeOf(node_), "form"))
        throw NumberedError(438, "Object doesn't support this property or method", "HtmlElement");
    const FormSubmission submission = forms::buildSubmission(*data_, nodeOf(node_));
    if (data_->onSubmit) {
        // The page and the handler are both copied before the call, so they outlive the call even
        // if the handler replaces onSubmit or lets go of the page. With no handler set, the
        // submission is built and discarded.
        const auto keep = data_;
        const auto handler = data_->onSubmit;
        handler(submission);
    }
}

} // namespace platform::browser
