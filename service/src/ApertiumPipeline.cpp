#include "ApertiumPipeline.h"

#include <algorithm>
#include <cstdio>

namespace pvservice {

namespace {

constexpr auto WarmUpLimit = std::chrono::seconds(120);

} // namespace

ApertiumPipeline::ApertiumPipeline(std::string mode, std::string command)
    : mode_(std::move(mode)), command_(std::move(command)) {}

bool ApertiumPipeline::startLocked() {
    // The mode's pipeline reads the generator's option as $1 and the tagger's as $2:
    // "-n" is what `apertium -u` passes (no marks on unknown words).
    ++starts_;
    return process_.Start({"bash", "-c", command_, "apertium-" + mode_, "-n", ""});
}

bool ApertiumPipeline::exchangeLocked(const std::string& stream, std::chrono::milliseconds work,
                                      std::string& out, bool& timedOut) {
    timedOut = false;
    if (!process_.Running() && !startLocked())
        return false;
    process_.Drain();
    if (!process_.Write(stream + '\0'))
        return false;
    out.clear();
    const auto result = process_.ReadUntil('\0', out, std::chrono::steady_clock::now() + work);
    if (result == ChildProcess::ReadResult::TimedOut) {
        timedOut = true;
        return false;
    }
    if (result == ChildProcess::ReadResult::Closed)
        return false;
    out.resize(out.find('\0'));
    return true;
}

void ApertiumPipeline::Warm() {
    std::lock_guard lock(mutex_);
    struct Done {
        std::atomic<bool>& flag;
        ~Done() { flag = false; }
    } done{warming_};
    std::string out;
    bool timedOut = false;
    if (!exchangeLocked("1.[]", std::chrono::duration_cast<std::chrono::milliseconds>(WarmUpLimit),
                        out, timedOut)) {
        std::fprintf(stderr, "parlavox-service: the %s engine did not start\n", mode_.c_str());
        process_.Stop();
    }
}

std::string ApertiumPipeline::Translate(const std::string& stream, std::chrono::milliseconds wait,
                                        std::chrono::milliseconds work) {
    std::unique_lock lock(mutex_, std::defer_lock);
    const auto patience = warming_ ? std::max(wait, std::chrono::milliseconds(WarmUpLimit)) : wait;
    if (!lock.try_lock_for(patience))
        throw EngineError("busy");
    std::string out;
    bool timedOut = false;
    // A pipeline that died since the last request gets one fresh start.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (exchangeLocked(stream, work, out, timedOut))
            return out;
        process_.Stop();
        if (timedOut)
            throw EngineError("timeout");
    }
    throw EngineError("failed");
}

} // namespace pvservice
