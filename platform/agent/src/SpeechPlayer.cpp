/*
 * Plays a SpeechJob's 16-bit mono samples through the default audio output. With no usable device,
 * or with devices turned off, it keeps time with a clock instead. Each Pump releases what has been
 * heard, so the engine may run ahead, and writes as many new samples as the sink has room for.
 * This file calls Pump only once, from Start. Position and Finished derive progress from the sink
 * or the clock. Start stops and cancels any previous job first.
 */
#include "SpeechPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <vector>

namespace platform::agent {

namespace {
// Process-wide; false keeps every later Start on the clock.
bool deviceAllowed = true;
}

void SpeechPlayer::SetDeviceAllowed(bool allowed) {
    deviceAllowed = allowed;
}

SpeechPlayer::SpeechPlayer(QObject* parent) : QObject(parent) {}

SpeechPlayer::~SpeechPlayer() {
    Stop();
}

void SpeechPlayer::Start(std::shared_ptr<SpeechJob> job, int sampleRate) {
    Stop();
    job_ = std::move(job);
    sampleRate_ = sampleRate > 0 ? sampleRate : 22050;
    written_ = 0;
    // Started before the device checks, so every path that returns early still has a time base.
    clock_.start();
    if (!deviceAllowed)
        return;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(sampleRate_);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!output.isFormatSupported(format))
        return;
    // On any failure from here back, sink_ stays null and the job runs on the clock.
    sink_ = new QAudioSink(output, format, this);
    device_ = sink_->start();
    if (device_ == nullptr || sink_->error() != QAudio::NoError) {
        delete sink_;
        sink_ = nullptr;
        device_ = nullptr;
        return;
    }
    Pump();
}

void SpeechPlayer::Stop() {
    if (job_)
        job_->Cancel();
    job_.reset();
    if (sink_) {
        // reset drops buffered audio, so stopping is immediate.
        sink_->reset();
        sink_->stop();
        delete sink_;
        sink_ = nullptr;
        device_ = nullptr;
    }
}

void SpeechPlayer::Pump() {
    if (!job_)
        return;
    // What has been heard is not needed again; the engine may go on synthesising.
    job_->Release(Position());
    if (!sink_ || !device_)
        return;
    const qsizetype room = sink_->bytesFree() / qsizetype(sizeof(std::int16_t));
    if (room <= 0)
        return;
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(room));
    // written_ is the absolute position of the next sample; CopySamples gives 0 if it was already
    // dropped.
    const std::int64_t n = job_->CopySamples(written_, chunk.data(), room);
    if (n > 0) {
        const qint64 bytes = device_->write(reinterpret_cast<const char*>(chunk.data()),
                                            n * qint64(sizeof(std::int16_t)));
        if (bytes > 0)
            written_ += bytes / qint64(sizeof(std::int16_t));
    }
}

std::int64_t SpeechPlayer::Position() const {
    if (!job_)
        return 0;
    if (sink_) {
        const qint64 played = sink_->processedUSecs() * sampleRate_ / 1'000'000;
        const qint64 buffered =
            (sink_->bufferSize() - sink_->bytesFree()) / qint64(sizeof(std::int16_t));
        // The earlier of time processed and samples written minus those still buffered. E.g. at
        // 22050 Hz, 1 s processed is 22050; 30000 written with 6000 bytes buffered gives 27000;
        // 22050 is used.
        return std::max<std::int64_t>(0, std::min<std::int64_t>(played, written_ - buffered));
    }
    // No device: real time, but never ahead of what has been synthesised.
    const std::int64_t elapsed = clock_.elapsed() * sampleRate_ / 1000;
    return std::min(elapsed, job_->SampleCount());
}

bool SpeechPlayer::Finished() const {
    if (!job_)
        return true;
    if (!job_->Done())
        return false;
    const std::int64_t total = job_->SampleCount();
    if (sink_)
        return written_ >= total && (sink_->state() == QAudio::IdleState || total == 0);
    return Position() >= total;
}

} // namespace platform::agent
