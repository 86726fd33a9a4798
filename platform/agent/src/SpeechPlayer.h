#pragma once

#include "SpeechJob.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>

class QAudioSink;
class QIODevice;

namespace platform::agent {

// Plays one job's audio on the desktop's default output while it is still being
// synthesised. Without an output device (or when the device refuses the format) the audio
// is discarded and a clock stands in for the device, so speech still takes its time and the
// character still moves its mouth.
class SpeechPlayer : public QObject {
    Q_OBJECT
public:
    explicit SpeechPlayer(QObject* parent = nullptr);
    ~SpeechPlayer() override;

    void Start(std::shared_ptr<SpeechJob> job, int sampleRate);
    void Stop();
    // Feeds the device and releases what has been heard; call it often (the character's
    // animation tick does).
    void Pump();

    bool Active() const { return job_ != nullptr; }
    bool Finished() const;
    // The sample being heard now.
    std::int64_t Position() const;
    bool HasDevice() const { return sink_ != nullptr; }

    // Tests and the benchmark force the silent path whatever the machine has.
    static void SetDeviceAllowed(bool allowed);

private:
    std::shared_ptr<SpeechJob> job_;
    int sampleRate_ = 22050;
    QAudioSink* sink_ = nullptr;
    QIODevice* device_ = nullptr;
    std::int64_t written_ = 0;
    QElapsedTimer clock_;
};

} // namespace platform::agent
