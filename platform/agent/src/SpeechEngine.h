#pragma once

#include "SpeechJob.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::agent {

// The process's one espeak-ng engine. The library keeps global state and is not
// re-entrant, so every call into it runs on this engine's own worker thread; jobs are
// synthesised in order, into memory.
class SpeechEngine {
public:
    struct Voice {
        std::string name;
        std::string id;
    };

    static SpeechEngine& Instance();

    bool Available() const { return sampleRate_ > 0; }
    int SampleRate() const { return sampleRate_; }
    const std::vector<Voice>& Voices() const { return voices_; }
    bool HasVoice(const std::string& id) const;

    // How far synthesis runs ahead of the player before it waits.
    static constexpr int AheadSeconds = 20;

    // Queues the text; the job fills while the caller goes on, as a bounded stream (see
    // SpeechJob) that the player has to release. An unavailable engine finishes the job at
    // once with no audio.
    std::shared_ptr<SpeechJob> Start(SpokenText text, const std::string& voice);
    // The same for text with speech tags, which the worker takes apart.
    std::shared_ptr<SpeechJob> Start(QString markup, const std::string& voice);

    // Synthesises completely before returning (tests, tools).
    std::shared_ptr<SpeechJob> SynthesizeNow(SpokenText text, const std::string& voice);

    ~SpeechEngine();

private:
    SpeechEngine();
    void Run();
    std::shared_ptr<SpeechJob> Queue(std::shared_ptr<SpeechJob> job);
    void Synthesize(SpeechJob& job);
    void SynthesizeSegment(SpeechJob& job, const SpeechSegment& segment, int visibleBefore);

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ready_;
    std::deque<std::shared_ptr<SpeechJob>> queue_;
    std::shared_ptr<SpeechJob> running_;
    bool started_ = false;
    bool stopping_ = false;
    int sampleRate_ = 0;
    std::vector<Voice> voices_;
    std::string currentVoice_;
};

} // namespace platform::agent
