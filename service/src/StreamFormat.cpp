#include "StreamFormat.h"

namespace pvservice {

namespace {

bool reserved(char c) {
    switch (c) {
    case '\\':
    case '[':
    case ']':
    case '^':
    case '$':
    case '/':
    case '@':
    case '<':
    case '>':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (reserved(c))
            out += '\\';
        out += c;
    }
}

size_t characters(std::string_view text) {
    size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::string ToStream(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 4);
    size_t i = 0;
    while (i < text.size()) {
        if (space(text[i]) || text[i] == '\0') {
            size_t end = i;
            while (end < text.size() && (space(text[end]) || text[end] == '\0'))
                ++end;
            std::string run(text.substr(i, end - i));
            for (char& r : run)
                if (r == '\0')
                    r = ' ';
            // One space between words is the engines' own blank; any other white space,
            // and a space at either end, is kept whole in a superblank.
            if (run == " " && i > 0 && end < text.size())
                out += ' ';
            else
                out += '[' + run + ']';
            i = end;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !space(text[end]) && text[end] != '\0')
            ++end;
        const std::string_view word = text.substr(i, end - i);
        if (characters(word) > MaxWordLength) {
            // No word of a dictionary is this long, and the analyser takes time that grows
            // with the square of a word's length: it passes through as it is.
            out += '[';
            escaped(out, word);
            out += ']';
        } else {
            for (const char c : word) {
                if (c == '~') {
                    // Escaped or not, the post-generator takes a bare "~" for its own mark
                    // and drops it; in a superblank it passes.
                    out += "[~]";
                    continue;
                }
                if (reserved(c))
                    out += '\\';
                out += c;
            }
        }
        i = end;
    }
    out += ".[]";
    return out;
}

std::string FromStream(std::string_view stream) {
    std::string out;
    out.reserve(stream.size());
    // Plain spaces are the engines' blanks: the text's own single spaces, and the ones
    // the transfer adds when it drops or moves a word. A run of them is one space, and
    // none stands at either end or next to the text's own white space (kept in
    // superblanks), where the text had none.
    bool pendingSpace = false;
    bool afterWhite = true;
    size_t plainSpaceAt = std::string::npos; // where the last engine blank was written
    const auto flushSpace = [&] {
        if (pendingSpace && !afterWhite) {
            plainSpaceAt = out.size();
            out += ' ';
        }
        pendingSpace = false;
    };
    size_t i = 0;
    while (i < stream.size()) {
        const char c = stream[i];
        if (c == '\0' || c == '^' || c == '$') {
            // A word the engines could not handle may keep its stream marks.
            ++i;
            continue;
        }
        if (c == ' ') {
            pendingSpace = true;
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < stream.size()) {
            flushSpace();
            out += stream[i + 1];
            afterWhite = false;
            i += 2;
            continue;
        }
        if (c == '[' && i + 1 < stream.size() && stream[i + 1] == ']') {
            // The end mark: drop the full stop ToStream put before it.
            pendingSpace = false;
            if (!out.empty() && out.back() == '.')
                out.pop_back();
            if (!out.empty() && plainSpaceAt == out.size() - 1)
                out.pop_back(); // an engine's blank before that full stop
            i += 2;
            continue;
        }
        if (c == '[') {
            std::string content;
            size_t j = i + 1;
            while (j < stream.size() && stream[j] != ']') {
                if (stream[j] == '\\' && j + 1 < stream.size())
                    ++j;
                content += stream[j++];
            }
            bool white = !content.empty();
            for (const char b : content)
                white = white && space(b);
            if (white)
                pendingSpace = false;
            else
                flushSpace();
            out += content;
            afterWhite = white;
            i = j + 1;
            continue;
        }
        flushSpace();
        out += c;
        afterWhite = false;
        ++i;
    }
    return out;
}

} // namespace pvservice
