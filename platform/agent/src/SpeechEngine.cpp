#include "SpeechEngine.h"

#include <algorithm>
#include <cstring>
#include <espeak-ng/speak_lib.h>

namespace platform::agent {

namespace {

// What the synthesis callback writes into; touched only on the worker thread.
struct SynthesisTarget {
    SpeechJob* job = nullptr;
    const SpeechSegment* segment = nullptr;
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
            mark.textStart = target.segment->visibleStart + std::max(0, e->text_position - 1);
            mark.textEnd = mark.textStart + std::max(0, e->length);
        } else {
            mark.kind = SpeechMark::Phoneme;
            std::memcpy(mark.phoneme, e->id.string, sizeof e->id.string);
        }
        target.job->AddMark(mark);
    }
    if (wav != nullptr && count > 0)
        target.job->Append(wav, count);
    return target.job->Cancelled() ? 1 : 0;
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
    }
    wake_.notify_all();
    worker_.join();
}

bool SpeechEngine::HasVoice(const std::string& id) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

std::shared_ptr<SpeechJob> SpeechEngine::Start(SpokenText text, const std::string& voice) {
    auto job = std::make_shared<SpeechJob>(std::move(text), voice);
    if (!Available()) {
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
    auto job = Start(std::move(text), voice);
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
        }
        if (!job->Cancelled())
            Synthesize(*job);
        {
            std::lock_guard lock(mutex_);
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
    for (const SpeechSegment& segment : job.Text().segments) {
        if (job.Cancelled())
            break;
        espeak_SetParameter(espeakRATE, segment.settings.rate, 0);
        espeak_SetParameter(espeakPITCH, segment.settings.pitch, 0);
        espeak_SetParameter(espeakVOLUME, segment.settings.volume, 0);
        target.segment = &segment;
        target.base = job.SampleCount();
        espeak_Synth(segment.text.c_str(), segment.text.size() + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, nullptr);
    }
    target = SynthesisTarget{};
}

} // namespace platform::agent
