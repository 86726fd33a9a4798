#include "Translator.h"

#include "ChildProcess.h"
#include "StreamFormat.h"
#include "TextLimits.h"

#include <algorithm>
#include <future>
#include <sys/stat.h>

namespace pvservice {

namespace {

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string glossaryKey(const std::string& name, bool reversed) {
    return reversed ? name + " reversed" : name;
}

} // namespace

Translator::Translator(Options options) : options_(std::move(options)) {
    EnginePool::Timing timing;
    timing.queueWait = options_.queueWait;
    timing.work = options_.engineTime;
    timing.idle = options_.engineIdle;
    timing.keepWarm = options_.keepWarm;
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
        // The generator's option ($1) is "-n", as `apertium -u` passes (no marks on
        // unknown words); the tagger's ($2) is none. Each stage runs as our own child; a
        // pipeline text we cannot take apart runs through bash as one.
        std::vector<ChildProcess::Argv> stages;
        if (!ParseModePipeline(command, "-n", "", stages))
            stages = {{"bash", "-c", command, "apertium-" + mode, "-n", ""}};
        pools_[mode] = std::make_unique<EnginePool>(mode, std::move(stages), timing, tally_);
    }
    englishCounts_ = std::make_unique<EnglishCounts>(options_.wordnetFolder);
    for (const Glossary& g : NeededGlossaries()) {
        auto glosser = std::make_unique<Glosser>();
        if (!glosser->Open(options_.dictdFolder, g.name, g.reversed, g.backup)) {
            missing_.push_back("FreeDict dictionary " + g.name + " (" + glosser->Error() + ")");
            continue;
        }
        Glosser::Aids aids;
        if (const std::string hunspell = Stemmer::DictionaryFor(g.source); !hunspell.empty()) {
            auto& stemmer = stemmers_[g.source];
            if (!stemmer)
                stemmer = std::make_unique<Stemmer>(options_.hunspellFolder, hunspell);
            aids.stemmer = stemmer.get();
        }
        aids.english = englishCounts_.get();
        glosser->Use(aids);
        glossaries_[glossaryKey(g.name, g.reversed)] = std::move(glosser);
    }
    if (!pools_.empty())
        idleStopper_ = std::thread([this] { stopIdleEngines(); });
}

Translator::~Translator() {
    {
        std::lock_guard lock(idleMutex_);
        stopping_ = true;
    }
    idleWake_.notify_all();
    if (idleStopper_.joinable())
        idleStopper_.join();
    for (auto& [mode, pool] : pools_)
        pool->KillAll();
    for (std::thread& t : warming_)
        t.join();
}

void Translator::stopIdleEngines() {
    // Looks often enough that a pipeline outlives its idle time by a quarter at most.
    const auto every = std::clamp(options_.engineIdle / 4, std::chrono::milliseconds(10),
                                  std::chrono::milliseconds(30000));
    std::unique_lock lock(idleMutex_);
    while (!idleWake_.wait_for(lock, every, [this] { return stopping_; })) {
        lock.unlock();
        for (auto& [mode, pool] : pools_)
            pool->StopIdle();
        lock.lock();
    }
}

void Translator::WarmAll() {
    for (auto& [mode, pool] : pools_)
        warming_.emplace_back([p = pool.get()] { p->Warm(); });
}

std::vector<pid_t> Translator::PipelinePids() const {
    std::vector<pid_t> pids;
    for (const auto& [mode, pool] : pools_)
        for (const pid_t pid : pool->Pids())
            pids.push_back(pid);
    return pids;
}

std::vector<std::string> Translator::Missing() const {
    return missing_;
}

EngineCounts Translator::Counts() const {
    EngineCounts counts;
    counts.starts = tally_.starts;
    counts.restarts = tally_.restarts;
    for (const auto& [mode, pool] : pools_)
        counts.running += pool->Running();
    return counts;
}

std::string Translator::runModes(const std::vector<std::string>& modes, std::string_view text) {
    // A pivot feeds the first direction's stream output straight into the second: it is
    // already in stream form, superblanks and end mark included.
    // A cold pivot loads its second direction while the first translates, so its first
    // answer waits for one load, not two.
    std::future<void> loading;
    if (modes.size() > 1)
        loading =
            std::async(std::launch::async, [p = pools_.at(modes[1]).get()] { p->Prestart(); });
    std::string stream = ToStream(text);
    try {
        for (const std::string& mode : modes) {
            if (loading.valid() && mode == modes[1])
                loading.get();
            stream = pools_.at(mode)->Translate(stream);
        }
    } catch (...) {
        if (loading.valid())
            loading.wait();
        throw;
    }
    return FromStream(stream);
}

TranslationOutcome Translator::Translate(const LanguagePair& pair, std::string_view text) {
    const std::string name = pair.name();
    if (const std::string problem = LimitProblem(text); !problem.empty())
        return {413, problem};
    switch (pair.route) {
    case Route::None:
        return {200, name + " is not available yet: this service has no open translation "
                            "data for it. Please choose another pair."};
    case Route::Gloss: {
        const auto found = glossaries_.find(glossaryKey(pair.glossary, pair.reversed));
        if (found == glossaries_.end())
            return {503, name + " is not available on this server: its FreeDict dictionary (" +
                             pair.glossary + ") is not installed."};
        return {200, "word by word: " + found->second->Gloss(text)};
    }
    case Route::Apertium:
        break;
    }
    for (const std::string& mode : pair.modes)
        if (!pools_.count(mode))
            return {503, name +
                             " is not available on this server: its Apertium language "
                             "data (" +
                             mode + ") is not installed."};
    try {
        return {200, runModes(pair.modes, text)};
    } catch (const EngineError& e) {
        switch (e.kind()) {
        case EngineError::Kind::Busy:
            return {503, "The translation service is busy. Please try again in a moment."};
        case EngineError::Kind::TimedOut:
            return {504, "The " + name +
                             " translation engine did not answer in time and was restarted; "
                             "please try again."};
        case EngineError::Kind::Failed:
            break;
        }
        return {502, "The " + name + " translation engine failed; please try again."};
    }
}

} // namespace pvservice
