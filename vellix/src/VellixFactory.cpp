/*
 * Exported C entry point that maps a class identity or programmatic name to a newly created
 * object. The given string is compared with each class's ClassId and ProgId, ignoring case and one
 * surrounding pair of braces. A null or unknown name gives nullptr.
 */
#include "VellixClasses.h"
#include "vellix/VellixObject.h"
#include "vellix/clsPDF.h"
#include "vellix/clsRTFEx.h"

#include <cctype>
#include <string_view>

namespace {

// Class identities compare without regard to case and with or without their braces,
// as registry lookups of class identities do.
bool SameIdentity(std::string_view given, std::string_view known) {
    // Braces come off only as a pair, so "{ABC}" and "abc" match but "{abc" keeps its brace and
    // then differs in length.
    auto strip = [](std::string_view s) {
        if (s.size() >= 2 && s.front() == '{' && s.back() == '}') {
            s = s.substr(1, s.size() - 2);
        }
        return s;
    };
    given = strip(given);
    known = strip(known);
    if (given.size() != known.size()) {
        return false;
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        // Casting to unsigned char keeps bytes above 127 within the range tolower accepts.
        if (std::tolower(static_cast<unsigned char>(given[i])) !=
            std::tolower(static_cast<unsigned char>(known[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" VELLIX_EXPORT vellix::VellixObject* VellixCreateObject(const char* classIdOrName) {
    if (classIdOrName == nullptr) {
        return nullptr;
    }
    const std::string_view id(classIdOrName);
    // The clsRTFEx identities are tried before the clsPDF ones.
    if (SameIdentity(id, vellix::clsRTFEx::ClassId) || SameIdentity(id, vellix::clsRTFEx::ProgId)) {
        return vellix::NewRTFEx();
    }
    if (SameIdentity(id, vellix::clsPDF::ClassId) || SameIdentity(id, vellix::clsPDF::ProgId)) {
        return vellix::NewPDF();
    }
    return nullptr;
}
