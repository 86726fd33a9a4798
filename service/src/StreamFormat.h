#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pvservice {

// Plain UTF-8 text as Apertium's stream format: its reserved characters escaped, every
// stretch of white space other than one space kept in a superblank, and a closing ".[]"
// so the last sentence ends like the others (the way apertium-destxt prepares text).
// NUL bytes, which end a block in null-flush mode, become spaces. A run of characters
// without white space longer than MaxWordLength is kept in a superblank too, so the
// engines pass it through instead of analysing it.
std::string ToStream(std::string_view text);

constexpr size_t MaxWordLength = 64;

// A translated stream back to plain text: escapes undone, superblanks opened, and the
// "." added by ToStream taken off again.
std::string FromStream(std::string_view stream);

} // namespace pvservice
