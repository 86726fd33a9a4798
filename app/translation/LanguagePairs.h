#pragma once

#include <QString>
#include <array>

// The 23 translation directions of the Translator page, in list order: the text shown in
// Combo1 (spellings as shipped) and the service's pair code.
namespace LanguagePairs {

struct Pair {
    const char* display;
    const char* code;
};

const std::array<Pair, 23>& All();

// The code of the first pair whose display text matches exactly, with case; "" for none.
QString CodeFor(const QString& display);

} // namespace LanguagePairs
