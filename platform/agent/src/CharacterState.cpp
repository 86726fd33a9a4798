#include "CharacterState.h"

#include "BalloonLayout.h"
#include "SpeechEngine.h"
#include "SpeechMarkup.h"
#include "platform/agent/AgentCharacter.h"

#include <algorithm>

namespace platform::agent {

namespace {

constexpr int TickMs = 33;
constexpr int BalloonLingerMs = 1500;
// A mouth left open longer than this after its last sound closes: the speech paused.
constexpr int SilenceMs = 250;

// How far a sound opens the mouth, from the engine's phoneme names.
int MouthFor(const char* phoneme) {
    const char c = phoneme[0];
    if (c == '\0' || c == '_')
        return 0;
    if (std::string_view("aAV0O").find(c) != std::string_view::npos)
        return 100;
    if (c == '@')
        return 55;
    if (std::string_view("eE3IiUuoY").find(c) != std::string_view::npos)
        return 70;
    if (c == 'm' || c == 'b' || c == 'p')
        return 5;
    if (c == 'f' || c == 'v')
        return 25;
    return 35;
}

} // namespace

CharacterState::CharacterState(CharacterModel model)
    : model_(std::move(model)), window_(std::make_unique<CharacterWindow>(model_)),
      balloon_(std::make_unique<BalloonWindow>()) {
    if (!model_.defaultVoice.empty() && SpeechEngine::Instance().HasVoice(model_.defaultVoice))
        voice_ = QString::fromStdString(model_.defaultVoice);
    balloon_->SetShape(NumberOfLines(), CharsPerLine());
    connect(window_.get(), &CharacterWindow::Moved, this, [this] {
        if (balloon_->isVisible())
            balloon_->PointAt(window_->geometry());
    });
    balloonHide_.setSingleShot(true);
    connect(&balloonHide_, &QTimer::timeout, this, [this] { balloon_->hide(); });
    connect(&tick_, &QTimer::timeout, this, &CharacterState::Tick);
    tick_.start(TickMs);
    clock_.start();
    StartAnimation(model_.FindAnimation("idle"), false);
}

CharacterState::~CharacterState() {
    player_.Stop();
    balloon_->hide();
    window_->hide();
}

QString CharacterState::AnimationName() const {
    return animation_ >= 0 ? QString::fromStdString(model_.animations[std::size_t(animation_)].name)
                           : QString();
}

void CharacterState::MoveTo(int x, int y) {
    window_->move(x, y);
    if (balloon_->isVisible())
        balloon_->PointAt(window_->geometry());
}

void CharacterState::ShowFast() {
    window_->show();
    // Stay above the window that was just activated, also where no window manager keeps
    // the always-on-top promise.
    window_->raise();
    if (!Busy())
        StartAnimation(model_.FindAnimation("idle"), false);
}

void CharacterState::HideFast() {
    balloon_->hide();
    window_->hide();
}

void CharacterState::QueueShow() {
    Enqueue({Request::Show, -1, {}});
}
void CharacterState::QueueHide() {
    Enqueue({Request::Hide, -1, {}});
}
void CharacterState::QueuePlay(int animation) {
    Enqueue({Request::Play, animation, {}});
}
void CharacterState::QueueSpeak(const QString& text) {
    Enqueue({Request::Speak, -1, text});
}

void CharacterState::Enqueue(Request request) {
    queue_.push_back(std::move(request));
    StartNext();
}

void CharacterState::StopAll() {
    queue_.clear();
    if (Speaking())
        EndSpeech(true);
    current_.reset();
    balloonHide_.stop();
    balloon_->hide();
    StartAnimation(model_.FindAnimation("idle"), false);
    UpdatePose();
}

void CharacterState::SetStyle(quint32 style) {
    style_ = style;
    balloon_->SetShape(NumberOfLines(), CharsPerLine());
    if (!Enabled())
        balloon_->hide();
}

bool CharacterState::Visible() const {
    return balloon_->isVisible();
}

QString CharacterState::ShownText() const {
    return balloon_->Lines().join(u'\n');
}

void CharacterState::StartAnimation(int index, bool once) {
    animation_ = index;
    frame_ = 0;
    frameTime_ = 0;
    once_ = once;
    animationDone_ = index < 0;
}

void CharacterState::StartNext() {
    while (!current_ && !queue_.empty()) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        switch (current_->kind) {
        case Request::Show:
            if (window_->isVisible()) {
                current_.reset();
                continue;
            }
            window_->show();
            window_->raise();
            StartAnimation(model_.FindAnimation("show"), true);
            break;
        case Request::Hide:
            if (!window_->isVisible()) {
                current_.reset();
                continue;
            }
            balloon_->hide();
            StartAnimation(model_.FindAnimation("hide"), true);
            break;
        case Request::Play:
            StartAnimation(current_->animation, true);
            break;
        case Request::Speak: {
            const SpokenText spoken = ParseSpeechMarkup(current_->text.toStdString());
            visible_ = QString::fromStdString(spoken.visible);
            codePointIndex_.clear();
            for (qsizetype i = 0; i < visible_.size(); ++i)
                if (!visible_[i].isLowSurrogate())
                    codePointIndex_.push_back(int(i));
            codePointIndex_.push_back(int(visible_.size()));
            marks_.clear();
            markCursor_ = 0;
            revealed_ = 0;
            mouthTarget_ = 0;
            balloonHide_.stop();
            SpeechEngine& engine = SpeechEngine::Instance();
            job_ = engine.Start(spoken, voice_.toStdString());
            player_.Start(job_, engine.SampleRate());
            const int speak = model_.FindAnimation("speak");
            StartAnimation(speak >= 0 ? speak : model_.FindAnimation("idle"), false);
            if (!AutoPace())
                ShowBalloon(BalloonLayout::PageAt(visible_, CharsPerLine(), NumberOfLines(), 0));
            if (owner_)
                emit owner_->SpeakingStarted();
            break;
        }
        }
    }
    UpdatePose();
}

void CharacterState::Tick() {
    const qint64 ms = clock_.restart();
    player_.Pump();
    Advance(ms);
    if (Speaking())
        UpdateSpeech();
    UpdatePose();
}

void CharacterState::Advance(qint64 ms) {
    if (animation_ < 0 || animationDone_) {
        if (current_ && current_->kind != Request::Speak)
            Finish();
        return;
    }
    const auto& frames = model_.animations[std::size_t(animation_)].frames;
    frameTime_ += ms;
    while (frameTime_ >= frames[std::size_t(frame_)].durationMs) {
        frameTime_ -= frames[std::size_t(frame_)].durationMs;
        if (++frame_ == int(frames.size())) {
            if (once_) {
                frame_ = int(frames.size()) - 1;
                animationDone_ = true;
                break;
            }
            frame_ = 0;
        }
    }
    if (animationDone_ && current_ && current_->kind != Request::Speak)
        Finish();
}

void CharacterState::Finish() {
    if (current_ && current_->kind == Request::Hide) {
        balloon_->hide();
        window_->hide();
    }
    current_.reset();
    StartAnimation(model_.FindAnimation("idle"), false);
    StartNext();
    if (!Busy() && owner_)
        emit owner_->RequestsDone();
}

void CharacterState::UpdateSpeech() {
    std::vector<SpeechMark> fresh = job_->MarksFrom(marks_.size());
    marks_.insert(marks_.end(), fresh.begin(), fresh.end());
    const std::int64_t position = player_.Position();
    const int sampleRate = std::max(1, SpeechEngine::Instance().SampleRate());
    std::int64_t lastSound = -1;
    const int before = revealed_;
    while (markCursor_ < marks_.size() && marks_[markCursor_].sample <= position) {
        const SpeechMark& mark = marks_[markCursor_++];
        if (mark.kind == SpeechMark::Word) {
            revealed_ = std::max(revealed_, mark.textEnd);
        } else {
            mouthTarget_ = MouthFor(mark.phoneme);
            lastSound = mark.sample;
        }
    }
    if (lastSound < 0 && markCursor_ > 0) {
        for (std::size_t i = markCursor_; i-- > 0;)
            if (marks_[i].kind == SpeechMark::Phoneme) {
                lastSound = marks_[i].sample;
                break;
            }
    }
    if (lastSound < 0 || (position - lastSound) * 1000 / sampleRate > SilenceMs)
        mouthTarget_ = 0;
    mouth_ = (mouth_ + 2 * mouthTarget_) / 3;

    const int cp = std::clamp(revealed_, 0, int(codePointIndex_.size()) - 1);
    const int shown = codePointIndex_[std::size_t(cp)];
    if (revealed_ != before) {
        if (AutoPace())
            ShowBalloon(BalloonLayout::Tail(
                BalloonLayout::Wrap(visible_.left(shown), CharsPerLine()), NumberOfLines()));
        else
            ShowBalloon(BalloonLayout::PageAt(visible_, CharsPerLine(), NumberOfLines(), shown));
        if (owner_)
            emit owner_->WordReached(shown);
    }
    if (player_.Finished())
        EndSpeech(false);
}

void CharacterState::EndSpeech(bool interrupted) {
    player_.Stop();
    job_.reset();
    mouth_ = 0;
    mouthTarget_ = 0;
    if (interrupted) {
        balloon_->hide();
    } else {
        if (AutoPace())
            ShowBalloon(BalloonLayout::Tail(BalloonLayout::Wrap(visible_, CharsPerLine()),
                                            NumberOfLines()));
        if (AutoHide())
            balloonHide_.start(BalloonLingerMs);
    }
    if (owner_)
        emit owner_->SpeakingFinished();
    if (!interrupted)
        Finish();
}

void CharacterState::ShowBalloon(const QStringList& lines) {
    if (!Enabled() || !window_->isVisible() || lines.isEmpty())
        return;
    balloon_->SetShape(NumberOfLines(), CharsPerLine());
    balloon_->SetLines(lines);
    balloon_->PointAt(window_->geometry());
    if (!balloon_->isVisible()) {
        balloon_->show();
        balloon_->raise();
    }
}

void CharacterState::UpdatePose() {
    const AnimationFrame* frame = nullptr;
    if (animation_ >= 0)
        frame = &model_.animations[std::size_t(animation_)].frames[std::size_t(frame_)];
    window_->SetPose(frame, mouth_);
}

} // namespace platform::agent
