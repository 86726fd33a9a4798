#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pvservice {

// How much one translation request may carry: the program's 200 words, counted its way,
// and a bound on characters far above what 200 words of any of our languages take, so a
// text of a few huge "words" cannot hold an engine for seconds.
constexpr int WordLimit = 200;
constexpr size_t CharacterLimit = 10000;

// Words as the program counts them: a hyphen before CR LF joins the two halves, CR LF is
// a space, and only spaces separate words (runs of them count once).
int WordCount(std::string_view text);

// Characters of UTF-8 text (bytes that do not continue a character).
size_t CharacterCount(std::string_view text);

// Why the text may not be translated, for the result page; empty when it may.
std::string LimitProblem(std::string_view text);

} // namespace pvservice
