/*
 * Holds one utterance's audio and marks, shared between the worker that appends them and the
 * player that reads and releases them, all under mutex_. room_ wakes a worker blocked in
 * WaitForRoom whenever Release or Cancel changes what it waits on. Jobs made from markup find
 * their visible text only in Prepare, with a fast path for markup that is only leading tags
 * followed by plain text. MarkupPartEnd picks the cuts so that each part of markup parses as the
 * whole would.
 */
#include "SpeechJob.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::agent {

// visible_ reads text_ after the move, which works because text_ is declared before visible_.
SpeechJob::SpeechJob(SpokenText text, std::string voice, std::int64_t aheadLimit)
    : text_(std::move(text)), voice_(std::move(voice)), aheadLimit_(aheadLimit), prepared_(true),
      visible_(QString::fromStdString(text_.visible)) {}

// markupSize_ is read from markup_, declared first; visible_ stays empty until Prepare.
SpeechJob::SpeechJob(QString markup, std::string voice, std::int64_t aheadLimit)
    : markup_(std::move(markup)), markupSize_(markup_.size()), fromMarkup_(true),
      voice_(std::move(voice)), aheadLimit_(aheadLimit) {}

namespace {

// Where the tags every spoken text starts with end, when no other backslash follows:
// then the balloon's text is the rest of the markup as it stands. -1 otherwise.
qsizetype PlainAfterLeadingTags(const QString& markup) {
    qsizetype at = 0;
    // Skips each leading `\...\` whose body is at most MaxSpeechTagLength long and parses to no
    // visible text.
    while (at < markup.size() && markup[at] == u'\\') {
        const qsizetype close = markup.indexOf(u'\\', at + 1);
        if (close < 0 || close - at - 1 > qsizetype(MaxSpeechTagLength))
            break;
        const std::string body =
            QStringView(markup).sliced(at + 1, close - at - 1).toString().toStdString();
        // A body the parser would not take as a tag is text: the slow way decides.
        if (ParseSpeechMarkup("\\" + body + "\\").visible.size() != 0)
            break;
        at = close + 1;
    }
    // The fast path holds only if no backslash is left after the leading tags; otherwise -1 sends
    // Prepare to the full parse.
    return markup.indexOf(u'\\', at) < 0 ? at : -1;
}

// The last backslash in [max(from, cut - tag reach), cut), or -1. Before `from` there is
// none that close: the part before was cut the same way.
qsizetype SlashBefore(const QString& markup, qsizetype from, qsizetype cut) {
    // Looks back only one tag's length plus its two backslashes; a backslash further back cannot
    // open a tag that reaches the cut.
    for (qsizetype i = cut - 1; i >= std::max(from, cut - qsizetype(MaxSpeechTagLength) - 2); --i)
        if (markup[i] == u'\\')
            return i;
    return -1;
}

} // namespace

qsizetype MarkupPartEnd(const QString& markup, qsizetype from, qsizetype partChars) {
    const qsizetype n = markup.size();
    // If no cut is found before limit, the window grows by partChars; once limit reaches n, the
    // rest is one part.
    for (qsizetype limit = from + partChars; limit < n; limit += partChars) {
        qsizetype cut = -1;
        // A line end in the second half comes first; e.g. from 0 and limit 4096 looks at 4096 down
        // to 2049.
        for (qsizetype i = limit; i > from + (limit - from) / 2 && cut < 0; --i)
            if (markup[i - 1] == u'\n')
                cut = i;
        for (qsizetype i = limit; i > from && cut < 0; --i)
            if (markup[i - 1] == u' ')
                cut = i;
        if (cut < 0)
            cut = markup[limit].isLowSurrogate() ? limit - 1 : limit;
        // Close behind a backslash, cut before it, and before any close behind that one.
        for (qsizetype slash = SlashBefore(markup, from, cut); slash >= 0 && cut > from;
             slash = SlashBefore(markup, from, cut))
            cut = slash;
        if (cut > from)
            return cut;
        // Backslashes all the way: a longer part.
    }
    return n;
}

void SpeechJob::Prepare() {
    std::lock_guard preparing(prepareMutex_);
    // A second caller waits on prepareMutex_, then finds prepared_ set and returns.
    if (Prepared())
        return;
    TextSpan visible;
    // Parsing happens outside mutex_, so Append and the player's reads are not held up meanwhile.
    const qsizetype plainFrom = PlainAfterLeadingTags(markup_);
    if (plainFrom >= 0)
        visible = TextSpan(markup_, plainFrom, markup_.size() - plainFrom);
    else
        visible =
            TextSpan(QString::fromStdString(ParseSpeechMarkup(markup_.toStdString()).visible));
    std::lock_guard lock(mutex_);
    visible_ = std::move(visible);
    prepared_ = true;
}

bool SpeechJob::Prepared() const {
    std::lock_guard lock(mutex_);
    return prepared_;
}

TextSpan SpeechJob::Visible() const {
    std::lock_guard lock(mutex_);
    return visible_;
}

void SpeechJob::Cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    room_.notify_all();
}

bool SpeechJob::Cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

void SpeechJob::Append(const std::int16_t* samples, int count) {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples, samples + count);
}

void SpeechJob::AddMark(const SpeechMark& mark) {
    std::lock_guard lock(mutex_);
    marks_.push_back(mark);
}

bool SpeechJob::WaitForRoom() {
    std::unique_lock lock(mutex_);
    // A job with no limit never waits.
    if (aheadLimit_ > 0)
        room_.wait(lock, [this] {
            // Total synthesised minus released is how far ahead the worker is; e.g. limit 441000,
            // 500000 made, 50000 released: 450000 is over, so it waits.
            return cancelled_ ||
                   samplesBase_ + std::int64_t(samples_.size()) - released_ <= aheadLimit_;
        });
    // False tells the synthesis callback to stop the engine.
    return !cancelled_;
}

void SpeechJob::Finish() {
    std::lock_guard lock(mutex_);
    done_ = true;
}

bool SpeechJob::Done() const {
    std::lock_guard lock(mutex_);
    return done_;
}

std::int64_t SpeechJob::SampleCount() const {
    std::lock_guard lock(mutex_);
    return samplesBase_ + std::int64_t(samples_.size());
}

std::int64_t SpeechJob::CopySamples(std::int64_t from, std::int16_t* out, std::int64_t max) const {
    std::lock_guard lock(mutex_);
    const std::int64_t start = from - samplesBase_;
    // A negative start means those samples were dropped, so nothing is copied.
    if (start < 0)
        return 0;
    // E.g. base 1000, 500 held, from 1200, max 1000: start 200, 300 copied.
    std::int64_t n = std::clamp<std::int64_t>(std::int64_t(samples_.size()) - start, 0, max);
    if (n > 0)
        std::memcpy(out, samples_.data() + start, std::size_t(n) * sizeof(std::int16_t));
    return n;
}

void SpeechJob::Release(std::int64_t upTo) {
    {
        std::lock_guard lock(mutex_);
        // Release never moves back; an equal or lower upTo returns without waking anyone.
        if (upTo <= released_)
            return;
        released_ = upTo;
        if (aheadLimit_ > 0) {
            // Dropped in batches, so that the moves stay in proportion to the audio played.
            const auto drop = std::size_t(
                std::clamp<std::int64_t>(upTo - samplesBase_, 0, std::int64_t(samples_.size())));
            // Drops only once at least half is released; e.g. with 1000 held, 300 released stays,
            // 600 is erased and the base grows by 600.
            if (drop > 0 && drop >= samples_.size() / 2) {
                samples_.erase(samples_.begin(), samples_.begin() + std::ptrdiff_t(drop));
                samplesBase_ += std::int64_t(drop);
            }
        }
    }
    // Wakes the worker even when nothing was dropped, since released_ alone changes how far ahead
    // it is.
    room_.notify_all();
}

std::int64_t SpeechJob::Released() const {
    std::lock_guard lock(mutex_);
    return released_;
}

std::vector<std::int16_t> SpeechJob::Samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

std::vector<SpeechMark> SpeechJob::Marks() const {
    std::lock_guard lock(mutex_);
    return marks_;
}

std::vector<SpeechMark> SpeechJob::TakeMarks() {
    std::lock_guard lock(mutex_);
    return std::exchange(marks_, {});
}

} // namespace platform::agent
