/*
 * Finds the stems of a word with a Hunspell dictionary given by folder and name. The dictionary
 * loads once, on the first call to Available or Stems; if either file is missing, none is loaded
 * and Stems returns nothing. Calls into Hunspell are serialised by a mutex, and duplicate stems
 * are dropped in order.
 */
#include "Stemmer.h"

#include <hunspell.hxx>

#include <algorithm>
#include <sys/stat.h>

namespace pvservice {

namespace {

bool readable(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

Stemmer::Stemmer(std::string folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

Stemmer::~Stemmer() = default;

// Maps a three-letter language code to a dictionary name; any other code gives an empty string.
std::string Stemmer::DictionaryFor(std::string_view language) {
    if (language == "deu")
        return "de_DE";
    if (language == "nld")
        return "nl";
    if (language == "fra")
        return "fr";
    if (language == "eng")
        return "en_US";
    if (language == "rus")
        return "ru_RU";
    return {};
}

void Stemmer::load() const {
    const std::string aff = folder_ + "/" + name_ + ".aff";
    const std::string dic = folder_ + "/" + name_ + ".dic";
    // Hunspell reports missing files on stderr and carries on empty; look first.
    if (readable(aff) && readable(dic))
        hunspell_ = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
}

bool Stemmer::Available() const {
    // call_once makes concurrent first callers wait for a single load, and hunspell_ is set only
    // inside it.
    std::call_once(loadOnce_, [this] { load(); });
    return hunspell_ != nullptr;
}

std::vector<std::string> Stemmer::Stems(std::string_view word) const {
    if (word.empty() || !Available())
        return {};
    std::vector<std::string> stems;
    {
        // Every dictionary Debian ships for these languages is in UTF-8, as our text is.
        std::lock_guard lock(mutex_);
        stems = hunspell_->stem(std::string(word));
    }
    std::vector<std::string> out;
    // Keeps each stem's first occurrence: stems "run", "run", "running" become "run", "running".
    for (std::string& s : stems)
        if (std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(std::move(s));
    return out;
}

} // namespace pvservice
