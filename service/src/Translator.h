#pragma once

#include "ApertiumPipeline.h"
#include "EngineCounts.h"
#include "Glosser.h"
#include "LanguagePairs.h"

#include <chrono>
#include <map>
#include <memory>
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

// Every engine the 23 pairs need: the Apertium directions, kept warm, and the FreeDict
// glossaries. Safe to use from many request threads at once.
class Translator {
public:
    struct Options {
        std::string modesFolder = "/usr/share/apertium/modes";
        std::string dictdFolder = "/usr/share/dictd";
        std::chrono::milliseconds queueWait{20000};
        std::chrono::milliseconds engineTime{30000};
        // A direction's pipeline stops after this long unused, unless all are kept warm.
        std::chrono::milliseconds engineIdle{10 * 60 * 1000};
        bool keepWarm = false;
    };

    explicit Translator(Options options);
    ~Translator();

    // Starts every pipeline in the background; requests that arrive first wait for theirs.
    void WarmAll();

    TranslationOutcome Translate(const LanguagePair& pair, std::string_view text);

    // Process ids of the running pipelines (the benchmark sums their memory).
    std::vector<pid_t> PipelinePids() const;
    // The modes and glossaries that could not be found, for the start-up report.
    std::vector<std::string> Missing() const;

    EngineCounts Counts() const { return {}; }

private:
    std::string runModes(const std::vector<std::string>& modes, std::string_view text);

    Options options_;
    std::map<std::string, std::unique_ptr<ApertiumPipeline>> pipelines_;
    std::map<std::string, std::unique_ptr<Glosser>> glossaries_;
    std::vector<std::string> missing_;
    std::vector<std::thread> warming_;
};

} // namespace pvservice
