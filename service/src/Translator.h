#pragma once

#include "EngineCounts.h"
#include "EnginePool.h"
#include "EnglishCounts.h"
#include "Glosser.h"
#include "LanguagePairs.h"
#include "Stemmer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pvservice {

// What a translation request answers: an HTTP status and the text for the result page
// (the translation, a gloss, or a sentence saying why there is none).
struct TranslationOutcome {
    int status = 200;
    std::string text;
};

// Every engine the 23 pairs need: a pool of pipelines per Apertium direction, started at
// a direction's first request and stopped when unused, and the FreeDict glossaries, read
// at their first use. Safe to use from many request threads at once.
class Translator {
public:
    struct Options {
        std::string modesFolder = "/usr/share/apertium/modes";
        std::string dictdFolder = "/usr/share/dictd";
        std::string hunspellFolder = "/usr/share/hunspell"; // stems for the glosses
        std::string wordnetFolder = "/usr/share/wordnet";   // English counts for the glosses
        std::chrono::milliseconds queueWait{20000};
        // One block of at most the character limit takes well under a second; past this
        // the engine is taken for hung, ended, and the request told so.
        std::chrono::milliseconds engineTime{10000};
        // A direction's pipeline stops after this long unused, unless all are kept warm.
        std::chrono::milliseconds engineIdle{10 * 60 * 1000};
        bool keepWarm = false;
    };

    explicit Translator(Options options);
    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // Starts one pipeline of every direction in the background; requests that arrive
    // first wait for theirs.
    void WarmAll();

    TranslationOutcome Translate(const LanguagePair& pair, std::string_view text);

    // Process ids of every running pipeline stage (the benchmark sums their memory).
    std::vector<pid_t> PipelinePids() const;
    // The modes and glossaries that could not be found, for the start-up report.
    std::vector<std::string> Missing() const;

    EngineCounts Counts() const;

private:
    std::string runModes(const std::vector<std::string>& modes, std::string_view text);
    void stopIdleEngines();

    Options options_;
    EngineTally tally_;
    std::map<std::string, std::unique_ptr<EnginePool>> pools_;
    // The glossaries' aids, read at their first use and declared first to outlive them.
    std::map<std::string, std::unique_ptr<Stemmer>> stemmers_; // by source language
    std::unique_ptr<EnglishCounts> englishCounts_;
    std::map<std::string, std::unique_ptr<Glosser>> glossaries_;
    std::vector<std::string> missing_;
    std::vector<std::thread> warming_;

    std::mutex idleMutex_;
    std::condition_variable idleWake_;
    bool stopping_ = false;
    std::thread idleStopper_;
};

} // namespace pvservice
