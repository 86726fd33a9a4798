#pragma once

#include <string>

namespace vellix::PdfStrings {

// Puts a backslash before every backslash, "(" and ")".
std::string Escape(const std::string& text);

// The content of a literal string for the document information: printable ASCII as
// it is (escaped), anything else as UTF-16 with a byte order mark, so a reader shows
// every character. Text that is not valid UTF-8 is taken as Windows-1252.
std::string InfoText(const std::string& utf8);

// A name object's characters after the "/": characters PDF does not allow in a name
// are written as "#" and two hex digits.
std::string Name(const std::string& name);

} // namespace vellix::PdfStrings
