#include "SpeechEngine.h"

#include <algorithm>
#include <cstring>
#include <espeak-ng/speak_lib.h>
#include <string_view>

namespace platform::agent {

namespace {

// What the synthesis callback writes into; touched only on the worker thread.
struct SynthesisTarget {
    SpeechJob* job = nullptr;
    int visibleStart = 0; // code point of the visible text where the piece starts
    std::int64_t base = 0;
    int sampleRate = 22050;
};
SynthesisTarget target;

int OnSynthesis(short* wav, int count, espeak_EVENT* events) {
    if (target.job == nullptr)
        return 1;
    for (espeak_EVENT* e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_WORD && e->type != espeakEVENT_PHONEME)
            continue;
        SpeechMark mark;
        mark.sample = target.base + std::int64_t(e->audio_position) * target.sampleRate / 1000;
        if (e->type == espeakEVENT_WORD) {
            // The engine closes some clauses with an empty word; the balloon has no use for it.
            if (e->length <= 0)
                continue;
            mark.kind = SpeechMark::Word;
            mark.textStart = target.visibleStart + std::max(0, e->text_position - 1);
            mark.textEnd = mark.textStart + std::max(0, e->length);
        } else {
            mark.kind = SpeechMark::Phoneme;
            std::memcpy(mark.phoneme, e->id.string, sizeof e->id.string);
        }
        target.job->AddMark(mark);
    }
    if (wav != nullptr && count > 0)
        target.job->Append(wav, count);
    return target.job->WaitForRoom() ? 0 : 1;
}

// Text is handed to the engine in pieces of about this many bytes, so that the first audio
// of a long text comes as soon as that of a short one and the engine never holds the
// whole of a large document.
constexpr std::size_t PieceBytes = 4096;

int CodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Where the piece of `text` starting at `from` ends: after a sentence or line end in its
// second half, else after a space, else at a character boundary.
std::size_t PieceEnd(std::string_view text, std::size_t from) {
    if (text.size() - from <= PieceBytes)
        return text.size();
    const std::size_t limit = from + PieceBytes;
    const std::size_t half = from + PieceBytes / 2;
    for (std::size_t i = limit; i > half; --i) {
        const char c = text[i - 1];
        if (c == '\n' || ((c == ' ' || c == '\t') && i >= 2 &&
                          std::string_view(".!?").find(text[i - 2]) != std::string_view::npos))
            return i;
    }
    for (std::size_t i = limit; i > from; --i)
        if (text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == '\n')
            return i;
    std::size_t i = limit;
    while (i > from + 1 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    return i;
}

} // namespace

SpeechEngine& SpeechEngine::Instance() {
    static SpeechEngine engine;
    return engine;
}

SpeechEngine::SpeechEngine() {
    worker_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return started_; });
}

SpeechEngine::~SpeechEngine() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& job : queue_)
            job->Cancel();
        if (running_)
            running_->Cancel();
    }
    wake_.notify_all();
    worker_.join();
}

bool SpeechEngine::HasVoice(const std::string& id) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

std::shared_ptr<SpeechJob> SpeechEngine::Start(SpokenText text, const std::string& voice) {
    return Queue(std::make_shared<SpeechJob>(std::move(text), voice,
                                             std::int64_t(AheadSeconds) * sampleRate_));
}

std::shared_ptr<SpeechJob> SpeechEngine::Start(QString markup, const std::string& voice) {
    return Queue(std::make_shared<SpeechJob>(std::move(markup), voice,
                                             std::int64_t(AheadSeconds) * sampleRate_));
}

std::shared_ptr<SpeechJob> SpeechEngine::Queue(std::shared_ptr<SpeechJob> job) {
    if (!Available()) {
        job->Prepare();
        job->Finish();
        return job;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_all();
    return job;
}

std::shared_ptr<SpeechJob> SpeechEngine::SynthesizeNow(SpokenText text, const std::string& voice) {
    // Nobody plays this one: it keeps all its audio.
    auto job = Queue(std::make_shared<SpeechJob>(std::move(text), voice));
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return job->Done(); });
    return job;
}

void SpeechEngine::Run() {
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 50, nullptr,
                                 espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (rate > 0) {
        espeak_SetSynthCallback(OnSynthesis);
        for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v != nullptr && *v != nullptr;
             ++v) {
            // Voices of the add-on diphone engine need files Debian does not install.
            if ((*v)->identifier == nullptr || std::strncmp((*v)->identifier, "mb/", 3) == 0)
                continue;
            std::string name = (*v)->name ? (*v)->name : (*v)->identifier;
            std::replace(name.begin(), name.end(), '_', ' ');
            voices_.push_back({name, (*v)->identifier});
        }
    }
    {
        std::lock_guard lock(mutex_);
        sampleRate_ = std::max(rate, 0);
        started_ = true;
    }
    ready_.notify_all();

    for (;;) {
        std::shared_ptr<SpeechJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                break;
            job = queue_.front();
            queue_.pop_front();
            running_ = job;
        }
        if (!job->Cancelled()) {
            job->Prepare();
            Synthesize(*job);
        }
        {
            std::lock_guard lock(mutex_);
            running_.reset();
            job->Finish();
        }
        ready_.notify_all();
    }
    if (rate > 0)
        espeak_Terminate();
}

void SpeechEngine::Synthesize(SpeechJob& job) {
    std::string voice = job.Voice().empty() ? "en" : job.Voice();
    if (voice != currentVoice_) {
        if (espeak_SetVoiceByName(voice.c_str()) != EE_OK)
            espeak_SetVoiceByName("en");
        currentVoice_ = voice;
    }
    target.job = &job;
    target.sampleRate = sampleRate_;
    if (!job.FromMarkup()) {
        for (const SpeechSegment& segment : job.Text().segments) {
            if (job.Cancelled())
                break;
            SynthesizeSegment(job, segment, 0);
        }
    } else {
        // Taken apart a part at a time: a long text starts sounding as soon as a short one.
        const QString& markup = job.Markup();
        SpeechSettings settings;
        int visible = 0; // code points of the balloon's text before the part
        for (qsizetype from = 0; from < markup.size() && !job.Cancelled();) {
            const qsizetype end = MarkupPartEnd(markup, from);
            const QByteArray utf8 = QStringView(markup).sliced(from, end - from).toUtf8();
            const SpokenText part = ParseSpeechMarkup(
                std::string_view(utf8.constData(), std::size_t(utf8.size())), settings);
            for (const SpeechSegment& segment : part.segments) {
                if (job.Cancelled())
                    break;
                SynthesizeSegment(job, segment, visible);
            }
            visible += CodePoints(part.visible);
            settings = part.after;
            from = end;
        }
    }
    target = SynthesisTarget{};
}

void SpeechEngine::SynthesizeSegment(SpeechJob& job, const SpeechSegment& segment,
                                     int visibleBefore) {
    espeak_SetParameter(espeakRATE, segment.settings.rate, 0);
    espeak_SetParameter(espeakPITCH, segment.settings.pitch, 0);
    espeak_SetParameter(espeakVOLUME, segment.settings.volume, 0);
    const std::string_view text = segment.text;
    int visible = visibleBefore + segment.visibleStart;
    std::string piece;
    for (std::size_t from = 0; from < text.size() && !job.Cancelled();) {
        const std::size_t end = PieceEnd(text, from);
        piece.assign(text.substr(from, end - from));
        target.visibleStart = visible;
        target.base = job.SampleCount();
        espeak_Synth(piece.c_str(), piece.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                     nullptr, nullptr);
        visible += CodePoints(piece);
        from = end;
    }
}

} // namespace platform::agent
