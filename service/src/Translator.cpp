#include "Translator.h"

#include "ChildProcess.h"
#include "StreamFormat.h"

#include <sys/stat.h>

namespace pvservice {

namespace {

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

Translator::Translator(Options options) : options_(std::move(options)) {
    for (const std::string& mode : NeededModes()) {
        const std::string modeFile = options_.modesFolder + "/" + mode + ".mode";
        // apertium-wblank-mode -z writes the mode's pipeline with every stage in
        // null-flush mode, as `apertium -z` runs it; we run that pipeline ourselves
        // because the wrapper's own text filters hold a block back instead of flushing.
        std::string command;
        if (fileExists(modeFile))
            command = CaptureOutput({"apertium-wblank-mode", "-z", modeFile});
        while (!command.empty() && (command.back() == '\n' || command.back() == ' '))
            command.pop_back();
        if (command.empty()) {
            missing_.push_back("Apertium mode " + mode);
            continue;
        }
        pipelines_[mode] = std::make_unique<ApertiumPipeline>(mode, command);
    }
    for (const std::string& name : NeededGlossaries()) {
        auto glosser = std::make_unique<Glosser>();
        if (!glosser->Open(options_.dictdFolder, name)) {
            missing_.push_back("FreeDict dictionary " + name + " (" + glosser->Error() + ")");
            continue;
        }
        glossaries_[name] = std::move(glosser);
    }
}

Translator::~Translator() {
    for (auto& [mode, pipeline] : pipelines_)
        pipeline->Kill();
    for (std::thread& t : warming_)
        t.join();
}

void Translator::WarmAll() {
    for (auto& [mode, pipeline] : pipelines_) {
        pipeline->WillWarm();
        warming_.emplace_back([p = pipeline.get()] { p->Warm(); });
    }
}

std::vector<pid_t> Translator::PipelinePids() const {
    std::vector<pid_t> pids;
    for (const auto& [mode, pipeline] : pipelines_)
        if (pipeline->Pid() > 0)
            pids.push_back(pipeline->Pid());
    return pids;
}

std::vector<std::string> Translator::Missing() const {
    return missing_;
}

std::string Translator::runModes(const std::vector<std::string>& modes, std::string_view text) {
    // A pivot feeds the first direction's stream output straight into the second: it is
    // already in stream form, superblanks and end mark included.
    std::string stream = ToStream(text);
    for (const std::string& mode : modes)
        stream = pipelines_.at(mode)->Translate(stream, options_.queueWait, options_.engineTime);
    return FromStream(stream);
}

TranslationOutcome Translator::Translate(const LanguagePair& pair, std::string_view text) {
    const std::string name = pair.name();
    switch (pair.route) {
    case Route::None:
        return {200, name + " is not available yet: this service has no open translation "
                            "data for it. Please choose another pair."};
    case Route::Gloss: {
        const auto found = glossaries_.find(pair.glossary);
        if (found == glossaries_.end())
            return {503, name + " is not available on this server: its FreeDict dictionary (" +
                             pair.glossary + ") is not installed."};
        return {200, "word by word: " + found->second->Gloss(text)};
    }
    case Route::Apertium:
        break;
    }
    for (const std::string& mode : pair.modes)
        if (!pipelines_.count(mode))
            return {503, name +
                             " is not available on this server: its Apertium language "
                             "data (" +
                             mode + ") is not installed."};
    try {
        return {200, runModes(pair.modes, text)};
    } catch (const EngineError& e) {
        const std::string why = e.what();
        if (why == "busy")
            return {503, "The translation service is busy. Please try again in a moment."};
        if (why == "timeout")
            return {503, "The translation took too long and was stopped. Please try a "
                         "shorter text."};
        return {503, "The " + name + " engine stopped working. Please try again."};
    }
}

} // namespace pvservice
