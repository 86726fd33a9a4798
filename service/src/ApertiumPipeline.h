#pragma once

#include "ChildProcess.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace pvservice {

// One running Apertium pipeline of a direction in null-flush mode: a block of stream text
// ended by NUL goes in, its translation ended by NUL comes out, and the ten or so stages
// stay loaded between blocks. Each stage is a child of ours, so a stage that dies is
// noticed before and after every block rather than taken for an empty translation. Used
// by one thread at a time (EnginePool hands it out); Kill may come from any thread.
class ApertiumPipeline {
public:
    explicit ApertiumPipeline(std::vector<ChildProcess::Argv> stages)
        : stages_(std::move(stages)) {}

    bool Start() { return process_.Start(stages_); }
    bool Running() const { return process_.Running(); }
    // Every stage still runs.
    bool Alive() { return process_.Alive(); }
    std::vector<pid_t> Pids() const { return process_.Pids(); }

    enum class Result { Ok, Failed, TimedOut };
    // Translates one block of stream text (see StreamFormat) by `deadline`. Failed: a stage
    // is gone, or the pipeline closed or answered nothing; the caller stops it.
    Result Exchange(const std::string& stream, std::chrono::steady_clock::time_point deadline,
                    std::string& out);

    void Stop() { process_.Stop(); }
    void Kill() { process_.Kill(); }

private:
    std::vector<ChildProcess::Argv> stages_;
    ChildProcess process_;
};

// The stages of a mode's pipeline as `apertium-wblank-mode -z` writes it: programs joined
// by "|", arguments in single or double quotes or bare, "$1" the generator's option and
// "$2" the tagger's (an empty one is no argument). False for anything else a shell would
// have to do (redirections, substitutions, lists), which no mode of ours holds.
bool ParseModePipeline(std::string_view command, const std::string& arg1, const std::string& arg2,
                       std::vector<ChildProcess::Argv>& stages);

} // namespace pvservice
