#pragma once

#include "platform/browser/ElementCollection.h"
#include "platform/browser/FormSubmission.h"
#include "platform/browser/HtmlElement.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace platform::browser {

// The document model of one page: a handle, cheap to copy, that keeps the page alive.
// A null document (before any page exists) raises NumberedError 91 on every member
// but isNull(), like an unset object.
class HtmlDocument {
public:
    HtmlDocument() = default;

    // Parses page bytes in linear time. charset is the transport's (for example the HTTP
    // Content-Type's); without one the page's own declaration decides, else UTF-8 when
    // the bytes are valid UTF-8, else windows-1252.
    static HtmlDocument parse(const QByteArray& bytes, const QUrl& url,
                              const QByteArray& charset = {});

    bool isNull() const { return data_ == nullptr; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const HtmlDocument& other) const { return data_ == other.data_; }

    QUrl URL() const;
    QUrl baseURL() const; // honours <base href>
    QString title() const;
    QByteArray charset() const;

    HtmlElement documentElement() const;
    HtmlElement body() const;
    ElementCollection all(const QString& nameOrId) const; // documentElement().all(...)
    HtmlElement getElementById(const QString& id) const;
    ElementCollection getElementsByName(const QString& name) const;
    ElementCollection getElementsByTagName(const QString& tag) const;

    // The element that received the last click: the link or control clicked, else body.
    HtmlElement activeElement() const;

    // Clicks in the shown page. The handler runs once per click with activeElement()
    // already set; returning false cancels the default action (following a link).
    using ClickHandler = std::function<bool()>;
    void setOnClick(ClickHandler handler);

    // Internal, for the browser that shows the page: a click on target (null means the
    // body); returns whether the default action may run.
    bool dispatchClick(const HtmlElement& target) const;
    using SubmitHandler = std::function<void(const FormSubmission&)>;
    void setSubmitHandler(SubmitHandler handler) const;

    // Internal: the page this handle refers to.
    explicit HtmlDocument(std::shared_ptr<DocumentData> data) : data_(std::move(data)) {}
    const std::shared_ptr<DocumentData>& documentData() const { return data_; }

private:
    const DocumentData& require() const;

    std::shared_ptr<DocumentData> data_;
};

} // namespace platform::browser
