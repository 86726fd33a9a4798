#pragma once

#include "SpeechMarkup.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform::agent {

struct SpeechMark {
    enum Kind : std::uint8_t { Word, Phoneme };
    Kind kind = Word;
    std::int64_t sample = 0; // where it starts in the audio
    int textStart = 0;       // code points into the visible text (words)
    int textEnd = 0;
    char phoneme[9] = {}; // the engine's phoneme name (phonemes)
};

// One utterance being synthesised. The engine's worker appends audio and marks; the
// player reads them on the user-interface thread while synthesis goes on.
class SpeechJob {
public:
    SpeechJob(SpokenText text, std::string voice)
        : text_(std::move(text)), voice_(std::move(voice)) {}

    const SpokenText& Text() const { return text_; }
    const std::string& Voice() const { return voice_; }

    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

    void Append(const std::int16_t* samples, int count) {
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), samples, samples + count);
    }
    void AddMark(const SpeechMark& mark) {
        std::lock_guard lock(mutex_);
        marks_.push_back(mark);
    }
    void Finish() {
        std::lock_guard lock(mutex_);
        done_ = true;
    }

    bool Done() const {
        std::lock_guard lock(mutex_);
        return done_;
    }
    std::int64_t SampleCount() const {
        std::lock_guard lock(mutex_);
        return std::int64_t(samples_.size());
    }
    // Copies up to `max` samples from `from` on; returns how many.
    std::int64_t CopySamples(std::int64_t from, std::int16_t* out, std::int64_t max) const;
    std::vector<std::int16_t> Samples() const {
        std::lock_guard lock(mutex_);
        return samples_;
    }
    std::vector<SpeechMark> Marks() const { return MarksFrom(0); }
    // The marks added since the caller last looked (it keeps its own count).
    std::vector<SpeechMark> MarksFrom(std::size_t from) const {
        std::lock_guard lock(mutex_);
        if (from >= marks_.size())
            return {};
        return {marks_.begin() + std::ptrdiff_t(from), marks_.end()};
    }

private:
    const SpokenText text_;
    const std::string voice_;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<SpeechMark> marks_;
    bool done_ = false;
};

} // namespace platform::agent
