/*
 * Turns request bytes into UTF-8 text. Percent-decoding first recovers the raw bytes, then ToUtf8
 * checks or converts them according to the declared charset. DecodeForm chains these for a form
 * body: it splits on '&', decodes each name and value, takes the charset from the Content-Type or
 * else from a "_charset_" field, and converts everything, giving an error and no fields on the
 * first problem. SearchWordOf takes the search word from a request target with the same decoding
 * and UTF-8 check.
 */
#include "FormDecoding.h"

#include "encoding/Windows1252.h"

#include <algorithm>
#include <cctype>

namespace pvservice {

namespace {

// -1 marks a non-hex digit, which PercentDecode rejects as malformed.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter keeps negative char values away from tolower, where they are
    // undefined; non-ASCII bytes are left as they are.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trim(std::string_view s) {
    // Quotes are stripped as well, so charset="UTF-8" yields UTF-8.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '"'))
        s.remove_suffix(1);
    return s;
}

void appendUtf8(std::string& out, char32_t cp) {
    // Writes at most three bytes, which covers the callers' input: Latin-1 bytes and windows-1252
    // characters all lie below U+10000.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// An undefined byte decodes to 0 and the form is refused: a browser never sends one in
// windows-1252, so the declared charset is wrong and any reading of it would be a guess.
constexpr auto kCp1252 =
    encoding::Windows1252::DecodingTable(encoding::Windows1252::Undefined::Zero);

} // namespace

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // An escape needs two more characters, so "%4" at the end fails. Example with
            // plusIsSpace: "a%2Bb+c" gives "a+b c".
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            // The decoded byte may be anything, NUL or invalid UTF-8 included; checking is left to
            // the caller.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        char32_t cp = 0;
        // Lead bytes 0xC0, 0xC1 and 0xF5 upward, and stray continuation bytes 0x80–0xBF, fall to
        // the else and are refused.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

bool ToUtf8(std::string_view bytes, std::string_view charset, std::string& out) {
    const std::string cs = lower(charset);
    out.clear();
    // A missing charset is taken as UTF-8, and the bytes are copied unchanged once they are valid.
    if (cs.empty() || cs == "utf-8" || cs == "utf8") {
        if (!IsValidUtf8(bytes))
            return false;
        out.assign(bytes);
        return true;
    }
    if (cs == "us-ascii" || cs == "ascii") {
        if (std::any_of(bytes.begin(), bytes.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return false;
        out.assign(bytes);
        return true;
    }
    const bool latin1 = cs == "iso-8859-1" || cs == "latin1" || cs == "iso8859-1" || cs == "l1" ||
                        cs == "iso_8859-1";
    const bool cp1252 = cs == "windows-1252" || cs == "cp1252" || cs == "x-cp1252";
    if (!latin1 && !cp1252)
        return false;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t cp = b;
        // Latin-1 bytes are their own code points; windows-1252 differs only in 0x80–0x9F, which
        // come from the table.
        if (cp1252 && b >= 0x80 && b <= 0x9F) {
            cp = kCp1252[b];
            if (cp == 0)
                return false;
        }
        appendUtf8(out, cp);
    }
    return true;
}

std::string CharsetOf(std::string_view contentType) {
    const std::string ct = lower(contentType);
    // The whole header is lowered, so the result is lower case, and +8 skips "charset=". Example:
    // "text/plain; Charset=\"UTF-8\"; x=y" gives "utf-8".
    const size_t at = ct.find("charset=");
    if (at == std::string::npos)
        return {};
    std::string_view rest = std::string_view(ct).substr(at + 8);
    rest = rest.substr(0, rest.find(';'));
    return std::string(trim(rest));
}

std::optional<std::string> DecodedForm::value(std::string_view name) const {
    // When a name repeats, the first field wins.
    for (const auto& [n, v] : fields)
        if (n == name)
            return v;
    return std::nullopt;
}

DecodedForm DecodeForm(std::string_view body, std::string_view contentType) {
    DecodedForm form;
    std::vector<std::pair<std::string, std::string>> raw;
    size_t start = 0;
    // Using <= lets the part after a final '&' be seen; empty parts from "&&", a trailing '&' or
    // an empty body are skipped.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view part = body.substr(start, end - start);
        if (!part.empty()) {
            const size_t eq = part.find('=');
            const auto name = PercentDecode(part.substr(0, eq), true);
            // A part without '=' is all name with an empty value.
            const auto value = PercentDecode(
                eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1), true);
            if (!name || !value) {
                form.error = "The form data holds a malformed percent-escape.";
                // fields is still empty at this point, so the error comes with no fields.
                return form;
            }
            raw.emplace_back(*name, *value);
        }
        start = end + 1;
    }

    std::string charset = CharsetOf(contentType);
    // The Content-Type's charset wins over "_charset_", whose own value is used as raw bytes.
    if (charset.empty())
        for (const auto& [n, v] : raw)
            if (n == "_charset_") {
                charset = lower(v);
                break;
            }
    for (auto& [n, v] : raw) {
        std::string name, value;
        // Names are converted as well as values, with one charset for the whole form.
        if (!ToUtf8(n, charset, name) || !ToUtf8(v, charset, value)) {
            form.error = charset.empty() || charset == "utf-8" || charset == "utf8"
                             ? "The form data is not valid UTF-8; declare its charset."
                             : "The form data is not in a charset this service reads (" + charset +
                                   "): send UTF-8, ISO-8859-1 or windows-1252.";
            // Clearing keeps a partly converted form from being returned alongside the error.
            form.fields.clear();
            return form;
        }
        form.fields.emplace_back(std::move(name), std::move(value));
    }
    return form;
}

// The search word from the raw query. The program asks "/search?q=" followed by the word
// as typed, not encoded, so everything after "q=" is the word, "&" included.
bool SearchWordOf(std::string_view target, std::string& word, std::string& problem) {
    const size_t mark = target.find('?');
    // With no query, or one that does not start with "q=", the result is true and word is left as
    // the caller had it.
    if (mark == std::string_view::npos)
        return true;
    const std::string_view query = target.substr(mark + 1);
    if (query.substr(0, 2) != "q=")
        return true;
    // Example: "/search?q=caf%C3%A9%3D" decodes to "café=" and ends as "café"; "ice+cream" gives
    // "ice cream".
    const auto decoded = PercentDecode(query.substr(2), true);
    if (!decoded) {
        problem = "The word holds a malformed percent-escape.";
        return false;
    }
    if (!IsValidUtf8(*decoded)) {
        problem = "The word is not valid UTF-8.";
        return false;
    }
    word = *decoded;
    // The shown word's own link ends in "%3D"; following it shows the word again.
    while (!word.empty() && word.back() == '=')
        word.pop_back();
    // Trimming comes after the '=' strip, so "word %3D" ends as "word".
    const size_t first = word.find_first_not_of(" \t\r\n");
    const size_t last = word.find_last_not_of(" \t\r\n");
    word = first == std::string::npos ? std::string() : word.substr(first, last - first + 1);
    // The limit counts bytes, not characters.
    if (word.size() > 200) {
        problem = "The word is too long to look up.";
        return false;
    }
    return true;
}

} // namespace pvservice
