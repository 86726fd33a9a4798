/*
 * Answers each feature question by comparing the stored platform identifier and version numbers.
 */
#include "core/clsWinVerMin.h"

bool clsWinVerMin::IsWinXPPlus() const {
    return version_.platformId == 2 && version_.major >= 5 && version_.minor >= 1;
}

bool clsWinVerMin::IsWinVistaPlus() const {
    return version_.platformId == 2 && version_.major >= 6;
}
