/*
 * Finds a caption's access key, the lower-cased character after the first lone '&', looking past
 * at most one "&&" pair.
 */
#include "AccessKey.h"

namespace corvel {

QChar DeriveAccessKey(const QString& caption) {
    if (caption.size() < 2) {
        return {};
    }
    const qsizetype p = caption.indexOf(QLatin1Char('&'));
    if (p < 0 || p == caption.size() - 1) {
        return {};
    }
    if (caption[p + 1] != QLatin1Char('&')) {
        return caption[p + 1].toLower();
    }
    // For "&&Tom &Jerry", p is 0 and q is 5, so the key is 'j'.
    const qsizetype q = caption.indexOf(QLatin1Char('&'), p + 2);
    if (q < 0 || q == caption.size() - 1 || caption[q + 1] == QLatin1Char('&')) {
        return {};
    }
    return caption[q + 1].toLower();
}

} // namespace corvel
