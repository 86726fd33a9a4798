#pragma once

#include "SpeechMarkup.h"
#include "TextSpan.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform::agent {

// Where the part of `markup` starting at `from` ends when markup is taken apart a part of
// about `partChars` at a time: after a line end or a space where there is one, so that
// words stay whole, and never inside a tag, so that the parts parse as the whole would.
qsizetype MarkupPartEnd(const QString& markup, qsizetype from, qsizetype partChars = 4096);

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
//
// A job with a limit is a bounded stream: the engine runs far faster than speech, so the
// worker waits while it is more than `aheadLimit` samples ahead of what the player has
// released, and released audio is dropped. Sample positions stay absolute (counted from
// the start of the utterance) whatever has been dropped. A job without a limit keeps all.
class SpeechJob {
public:
    SpeechJob(SpokenText text, std::string voice, std::int64_t aheadLimit = 0);
    // Text with speech tags. The engine's worker takes it apart a part at a time while it
    // speaks, so that neither the caller nor the first sound waits on its whole length.
    SpeechJob(QString markup, std::string voice, std::int64_t aheadLimit);

    // Finds the text the balloon shows, if that is still to do: the worker does it before
    // synthesis, the player may need a short text sooner. A second caller waits for the first.
    void Prepare();
    // The text taken apart (jobs made from one); a job made from markup has only Markup.
    const SpokenText& Text() const { return text_; }
    bool FromMarkup() const { return fromMarkup_; }
    const QString& Markup() const { return markup_; }
    const std::string& Voice() const { return voice_; }
    bool Prepared() const;
    // The text without its tags, as the balloon shows it; empty until prepared.
    TextSpan Visible() const;
    // The length of the text as queued, tags included.
    qsizetype MarkupSize() const { return markupSize_; }

    // Also wakes a worker waiting for room, at once.
    void Cancel();
    bool Cancelled() const;

    // Worker side.
    void Append(const std::int16_t* samples, int count);
    void AddMark(const SpeechMark& mark);
    // Waits while the job is too far ahead of the player; false once cancelled.
    bool WaitForRoom();
    void Finish();

    // Player side.
    bool Done() const;
    // All samples synthesised so far, dropped ones included.
    std::int64_t SampleCount() const;
    // Copies up to `max` samples from absolute position `from` on; returns how many.
    // Released samples are gone: asking for them copies nothing.
    std::int64_t CopySamples(std::int64_t from, std::int16_t* out, std::int64_t max) const;
    // The player needs nothing before `upTo` any more.
    void Release(std::int64_t upTo);
    std::int64_t Released() const;

    // What is held now (all of it for a job without a limit).
    std::vector<std::int16_t> Samples() const;
    std::vector<SpeechMark> Marks() const;
    // Hands over the marks added since the last call; the job keeps no copy.
    std::vector<SpeechMark> TakeMarks();

private:
    const QString markup_;
    const qsizetype markupSize_ = 0;
    const bool fromMarkup_ = false;
    SpokenText text_;
    const std::string voice_;
    const std::int64_t aheadLimit_;
    std::mutex prepareMutex_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    bool cancelled_ = false;
    std::vector<std::int16_t> samples_;
    std::int64_t samplesBase_ = 0; // absolute position of samples_[0]
    std::int64_t released_ = 0;
    std::vector<SpeechMark> marks_;
    bool done_ = false;
    bool prepared_ = false;
    TextSpan visible_;
};

} // namespace platform::agent
