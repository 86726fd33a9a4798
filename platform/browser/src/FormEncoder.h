#pragma once

#include "DocumentData.h"
#include "platform/browser/FormSubmission.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace platform::browser::forms {

using Entry = std::pair<QString, QString>;

// The form's successful controls as name/value pairs, in tree order, line breaks in
// values as CR LF.
std::vector<Entry> entryList(const DocumentData& data, const xmlNode* form);

// The application/x-www-form-urlencoded serialisation of entries in UTF-8.
QByteArray urlEncoded(const std::vector<Entry>& entries);

// What submitting form (without a submitter, as form.submit() does) asks to load.
FormSubmission buildSubmission(const DocumentData& data, const xmlNode* form);

} // namespace platform::browser::forms
