#pragma once

#include "DocumentData.h"

#include <QString>
#include <vector>

namespace platform::browser::forms {

// The state of form controls by HTML's rules, with what the page's users changed kept in
// the document's side tables rather than in the markup.
QString inputType(const xmlNode* input); // lower case; "text" when absent or unknown
QString controlValue(const DocumentData& data, const xmlNode* element);
void setControlValue(DocumentData& data, xmlNodePtr element, const QString& value);
bool isChecked(const DocumentData& data, const xmlNode* input);
void setChecked(DocumentData& data, xmlNodePtr input, bool checked);
bool isSelected(const DocumentData& data, const xmlNode* option);
std::vector<xmlNodePtr> optionsOf(const xmlNode* select);
QString optionValue(const xmlNode* option);
xmlNodePtr formOwner(const DocumentData& data, const xmlNode* control);
bool isDisabled(const xmlNode* control);

} // namespace platform::browser::forms
