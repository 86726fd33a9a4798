#pragma once

#include "BalloonLayout.h"
#include "BalloonWindow.h"
#include "CharacterModel.h"
#include "CharacterWindow.h"
#include "SpeechJob.h"
#include "SpeechPlayer.h"
#include "platform/agent/AgentBalloon.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>

namespace platform::agent {

class AgentCharacter;

// Everything behind one loaded character: its figure and balloon windows, its request
// queue, the animation clock and the speech being played. Lives on the UI thread.
class CharacterState : public QObject, public AgentBalloon {
    Q_OBJECT
public:
    explicit CharacterState(CharacterModel model);
    ~CharacterState() override;

    void Attach(AgentCharacter* owner) { owner_ = owner; }

    const CharacterModel& Model() const { return model_; }
    CharacterWindow& Window() { return *window_; }

    void MoveTo(int x, int y);
    void ShowFast();
    void HideFast();
    void QueueShow();
    void QueueHide();
    void QueuePlay(int animation);
    void QueueSpeak(const QString& text);
    void StopAll();

    QString Voice() const { return voice_; }
    void SetVoice(const QString& id) { voice_ = id; }

    bool Speaking() const { return current_ && current_->kind == Request::Speak; }
    bool Busy() const { return current_.has_value() || !queue_.empty(); }
    int Queued() const { return int(queue_.size()); }
    int Mouth() const { return mouth_; }
    QString AnimationName() const;
    // The visible text of the speech under way (see AgentCharacter::SpokenText).
    QString SpokenText(qsizetype* from) const;

    // AgentBalloon
    quint32 Style() const override { return style_; }
    void SetStyle(quint32 style) override;
    bool Visible() const override;
    QString ShownText() const override;

private:
    struct QueuedJob {
        std::shared_ptr<SpeechJob> job;
        QueuedJob() = default;
        explicit QueuedJob(std::shared_ptr<SpeechJob> j) : job(std::move(j)) {}
        QueuedJob(QueuedJob&& other) noexcept : job(std::move(other.job)) {}
        QueuedJob& operator=(QueuedJob&& other) noexcept {
            if (this != &other) {
                Drop();
                job = std::move(other.job);
            }
            return *this;
        }
        ~QueuedJob() { Drop(); }
        void Drop() {
            if (job)
                job->Cancel();
            job.reset();
        }
    };
    struct Request {
        enum Kind { Show, Hide, Play, Speak } kind = Show;
        int animation = -1;
        QString text;
        // Speak: synthesis started when the request was queued, so that the audio is there
        // when the request's turn comes; dropped unspoken, it is cancelled.
        QueuedJob job;
    };

    void Enqueue(Request request);
    void Tick();
    void Advance(qint64 ms);
    void StartNext();
    void StartAnimation(int index, bool once);
    void Finish();
    void UpdateSpeech();
    void EndSpeech(bool interrupted);
    void ShowBalloon(const QStringList& lines);
    void UpdatePose();
    qsizetype IndexOf(int codePoint);
    // The index `codePoints` code points before `index` in visible_.
    qsizetype IndexBefore(qsizetype index, int codePoints) const;
    // Takes the text the balloon shows once the job has it; false while it has not.
    bool TakeVisible();
    BalloonFlow& Flow();

    CharacterModel model_;
    AgentCharacter* owner_ = nullptr;
    std::unique_ptr<CharacterWindow> window_;
    std::unique_ptr<BalloonWindow> balloon_;
    quint32 style_ = 0x041C000D;
    QString voice_;

    std::deque<Request> queue_;
    std::optional<Request> current_;
    QTimer tick_;
    QElapsedTimer clock_;
    QTimer balloonHide_;

    int animation_ = -1;
    int frame_ = 0;
    qint64 frameTime_ = 0;
    bool once_ = false;
    bool animationDone_ = false;

    // The animation played last, while it is the request just before the next one.
    int lastPlayed_ = -1;

    SpeechPlayer player_;
    std::shared_ptr<SpeechJob> job_;
    std::deque<SpeechMark> pending_; // marks not reached yet
    std::int64_t lastSound_ = -1;    // the sample of the last phoneme reached
    int revealed_ = 0;               // code points
    int mouth_ = 0;
    int mouthTarget_ = 0;
    TextSpan visibleText_;
    QStringView visible_; // in visibleText_
    bool visibleReady_ = false;
    // Where revealed_ stands in visible_: a code point and its index, moved forward only.
    int cursorCodePoint_ = 0;
    qsizetype cursorIndex_ = 0;
    std::optional<BalloonFlow> flow_;
};

} // namespace platform::agent
