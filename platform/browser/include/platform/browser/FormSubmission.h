#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform::browser {

// What submitting a form asks the browser to load.
struct FormSubmission {
    QUrl url;                // the resolved action, with the query for GET
    QByteArray method;       // "GET" or "POST"
    QByteArray body;         // the entity body for POST
    QByteArray contentType;  // the body's type for POST
    QString targetFrameName; // the form's target attribute
};

} // namespace platform::browser
