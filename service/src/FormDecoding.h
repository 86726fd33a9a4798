#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pvservice {

// Percent-decoding that refuses malformed escapes ("%", "%G1") instead of guessing.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

bool IsValidUtf8(std::string_view text);

// Bytes in a single-byte charset as UTF-8; false for a charset we do not know.
bool ToUtf8(std::string_view bytes, std::string_view charset, std::string& out);

// The charset parameter of a Content-Type header, lower case; empty when there is none.
std::string CharsetOf(std::string_view contentType);

// A submitted form: its fields in order, every value UTF-8, or why it could not be read.
struct DecodedForm {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string error;

    bool ok() const { return error.empty(); }
    // The first value of a field, or nothing.
    std::optional<std::string> value(std::string_view name) const;
};

// An application/x-www-form-urlencoded body (or query) in whatever charset the client
// declared, in the Content-Type header or in a "_charset_" field; UTF-8 when it declared
// none.
DecodedForm DecodeForm(std::string_view body, std::string_view contentType);

// The word of a dictionary address ("/search?q=WORD"): the program sends the word as
// typed, unencoded, so everything after "q=" is the word, "&" included; "+" is a space
// (as forms send it), surrounding blanks and a trailing "=" (the shown word's own link)
// go. False, with the reason, for malformed escapes, text that is not UTF-8 or a word
// too long to be one. No query, or one not starting with "q=", gives an empty word.
bool SearchWordOf(std::string_view target, std::string& word, std::string& problem);

} // namespace pvservice
