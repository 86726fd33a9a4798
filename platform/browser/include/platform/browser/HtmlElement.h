#pragma once

#include <QString>
#include <memory>

namespace platform::browser {

class ElementCollection;
struct DocumentData;

// A handle to one element of a parsed page. Handles are cheap to copy and keep their page
// alive. A null handle stands for "nothing": every member but isNull() raises
// NumberedError 91, as the program's handlers expect of an unset object.
class HtmlElement {
public:
    HtmlElement() = default;

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const HtmlElement& other) const { return node_ == other.node_; }

    QString tagName() const; // upper case, as the document model reports it
    QString id() const;
    QString name() const;
    bool hasAttribute(const QString& attribute) const;
    QString getAttribute(const QString& attribute) const; // "" when absent

    QString innerText() const;
    QString innerHTML() const;
    QString outerHTML() const;

    // The control's current value: inputs, text areas, selects, options and buttons.
    // Elements without a value read their "value" attribute or "".
    QString value() const;
    void setValue(const QString& value);
    bool checked() const;
    void setChecked(bool checked);

    HtmlElement parentElement() const;
    HtmlElement form() const; // the form a control belongs to (null if none)
    // Descendants whose name or id equals nameOrId, in document order.
    ElementCollection all(const QString& nameOrId) const;
    ElementCollection getElementsByTagName(const QString& tag) const;

    // Submits this form by HTML's form-submission rules; raises 438 on other elements.
    void submit() const;

    // Internal: the page and node this handle refers to.
    HtmlElement(std::shared_ptr<DocumentData> data, void* node);
    void* nodeHandle() const { return node_; }
    const std::shared_ptr<DocumentData>& documentData() const { return data_; }

private:
    void requireNode() const;

    std::shared_ptr<DocumentData> data_;
    void* node_ = nullptr;
};

} // namespace platform::browser
