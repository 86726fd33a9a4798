#pragma once

#include <QString>

// Words are what spaces separate; a hyphen at a line end joins the two halves of a word.
namespace WordCounting {

constexpr int WordLimit = 200;

// Runs in time linear in the text's length.
int WordCount(const QString& text);

// Status panel 1's text for a source box holding n words.
QString StatusText(int n);

// The refusal of a text of n > 200 words: as a balloon tip (no full stop) or a message.
QString LimitHint(int n, bool balloon);

} // namespace WordCounting
