#pragma once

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

    // AgentBalloon
    quint32 Style() const override { return style_; }
    void SetStyle(quint32 style) override;
    bool Visible() const override;
    QString ShownText() const override;

private:
    struct Request {
        enum Kind { Show, Hide, Play, Speak } kind;
        int animation = -1;
        QString text;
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

    SpeechPlayer player_;
    std::shared_ptr<SpeechJob> job_;
    std::vector<SpeechMark> marks_;
    std::size_t markCursor_ = 0;
    int revealed_ = 0;
    int mouth_ = 0;
    int mouthTarget_ = 0;
    QString visible_;
    std::vector<int> codePointIndex_; // code point -> index into visible_
};

} // namespace platform::agent
