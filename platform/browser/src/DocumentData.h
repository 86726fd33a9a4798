#pragma once

#include "platform/browser/HtmlDocument.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <libxml/HTMLparser.h>
#include <unordered_map>

namespace platform::browser {

// What a page's handles share: the parsed tree and the state the user or the program
// changed since parsing (control values, selections), kept beside the tree as a browser
// keeps them beside the markup.
struct DocumentData {
    explicit DocumentData(htmlDocPtr parsed) : doc(parsed) {}
    ~DocumentData() { xmlFreeDoc(doc); }
    DocumentData(const DocumentData&) = delete;
    DocumentData& operator=(const DocumentData&) = delete;

    htmlDocPtr doc;
    QUrl url;
    QUrl base;
    QByteArray charset;
    xmlNodePtr active = nullptr;
    std::unordered_map<xmlNodePtr, QString> values;
    std::unordered_map<xmlNodePtr, bool> selectedness;
    std::unordered_map<xmlNodePtr, bool> checkedness;
    HtmlDocument::ClickHandler onClick;
    HtmlDocument::SubmitHandler onSubmit;
};

} // namespace platform::browser
