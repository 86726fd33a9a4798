/*
 * Runs one character on a 33 ms timer. It keeps a queue of Show, Hide, Play and Speak requests,
 * taken one at a time, the frame clock of the current animation, and the lip sync and word-by-word
 * balloon of the speech under way. Enqueue and Finish both call StartNext, which pops requests
 * until one is active. Each Tick pumps audio and advances frames; while speaking, UpdateSpeech
 * compares the player's sample position with the job's word and phoneme marks. A non-speech
 * request ends when its once-played animation reaches its last frame, and a speech ends when the
 * player finishes or StopAll interrupts it.
 */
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
// Text longer than this (UTF-16 units) is never taken apart on this thread at speech start.
constexpr qsizetype LongText = 64 * 1024;

// How far a sound opens the mouth, from the engine's phoneme names.
int MouthFor(const char* phoneme) {
    // Only the first character counts: '_' or an empty name closes the mouth, open vowels give
    // 100, '@' 55, other vowels 70, m/b/p 5, f/v 25, anything else 35.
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
    // The model's default voice is used only if the engine has it; otherwise voice_ stays empty.
    if (!model_.defaultVoice.empty() && SpeechEngine::Instance().HasVoice(model_.defaultVoice))
        voice_ = QString::fromStdString(model_.defaultVoice);
    balloon_->SetShape(NumberOfLines(), CharsPerLine());
    // When the figure is dragged, a visible balloon follows it.
    connect(window_.get(), &CharacterWindow::Moved, this, [this] {
        if (balloon_->isVisible())
            balloon_->PointAt(window_->geometry());
    });
    balloonHide_.setSingleShot(true);
    connect(&balloonHide_, &QTimer::timeout, this, [this] { balloon_->hide(); });
    connect(&tick_, &QTimer::timeout, this, &CharacterState::Tick);
    tick_.start(TickMs);
    // clock_ measures the real time between ticks, so a late tick advances frames by the time that
    // actually passed.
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
    // While requests run, their animation is kept; only an idle character is reset to idle.
    if (!Busy())
        StartAnimation(model_.FindAnimation("idle"), false);
}

void CharacterState::HideFast() {
    balloon_->hide();
    window_->hide();
}

void CharacterState::QueueShow() {
    Request request;
    request.kind = Request::Show;
    Enqueue(std::move(request));
}
void CharacterState::QueueHide() {
    Request request;
    request.kind = Request::Hide;
    Enqueue(std::move(request));
}
void CharacterState::QueuePlay(int animation) {
    Request request;
    request.kind = Request::Play;
    request.animation = animation;
    Enqueue(std::move(request));
}
void CharacterState::QueueSpeak(const QString& text) {
    Request request;
    request.kind = Request::Speak;
    request.text = text;
    // The job is started with the voice current at queue time; StartNext starts it again if the
    // voice has changed by its turn.
    request.job = QueuedJob(SpeechEngine::Instance().Start(text, voice_.toStdString()));
    Enqueue(std::move(request));
}

void CharacterState::Enqueue(Request request) {
    queue_.push_back(std::move(request));
    StartNext();
}

void CharacterState::StopAll() {
    // Clearing the queue destroys each QueuedJob, which cancels its synthesis.
    queue_.clear();
    lastPlayed_ = -1;
    // An interrupted speech skips Finish, so no further request starts and RequestsDone is not
    // emitted.
    if (Speaking())
        EndSpeech(true);
    // A non-speech request in progress is dropped without Finish, so the window is not hidden by a
    // Hide that was under way.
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
    // Refers to the balloon window, not the figure.
    return balloon_->isVisible();
}

QString CharacterState::ShownText() const {
    return balloon_->Lines().join(u'\n');
}

void CharacterState::StartAnimation(int index, bool once) {
    animation_ = index;
    frame_ = 0;
    // The next tick counts from the last one: what went before this start is not played.
    frameTime_ = -clock_.elapsed();
    once_ = once;
    // A negative index counts as already done, so Advance finishes a non-speech request on the
    // next tick.
    animationDone_ = index < 0;
}

void CharacterState::StartNext() {
    // Loops because a Show of a visible window or a Hide of a hidden one completes at once, and
    // the next request is then taken in the same call.
    while (!current_ && !queue_.empty()) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        switch (current_->kind) {
        case Request::Show:
            // Every kind but Play clears lastPlayed_, so readaloud follows only a read that came
            // immediately before.
            lastPlayed_ = -1;
            if (window_->isVisible()) {
                current_.reset();
                continue;
            }
            window_->show();
            window_->raise();
            StartAnimation(model_.FindAnimation("show"), true);
            break;
        case Request::Hide:
            lastPlayed_ = -1;
            if (!window_->isVisible()) {
                current_.reset();
                continue;
            }
            balloon_->hide();
            StartAnimation(model_.FindAnimation("hide"), true);
            break;
        case Request::Play:
            lastPlayed_ = current_->animation;
            StartAnimation(current_->animation, true);
            break;
        case Request::Speak: {
            // Right after the read gesture the character goes on reading from its book.
            const bool afterRead = lastPlayed_ >= 0 && lastPlayed_ == model_.FindAnimation("read");
            lastPlayed_ = -1;
            // The job is moved out, leaving the request's QueuedJob null, so resetting current_
            // later cancels nothing.
            job_ = std::move(current_->job.job);
            if (job_->Voice() != voice_.toStdString()) {
                // The voice changed while the text waited: synthesise it again.
                job_->Cancel();
                job_ = SpeechEngine::Instance().Start(current_->text, voice_.toStdString());
            }
            // Per-speech state is reset, since the previous speech may have left marks, a cursor
            // or a flow behind.
            pending_.clear();
            lastSound_ = -1;
            revealed_ = 0;
            cursorCodePoint_ = 0;
            cursorIndex_ = 0;
            flow_.reset();
            mouthTarget_ = 0;
            balloonHide_.stop();
            player_.Start(job_, SpeechEngine::Instance().SampleRate());
            // The fallbacks are readaloud after read, else speak, else idle; each loops until the
            // speech ends.
            int speak = afterRead ? model_.FindAnimation("readaloud") : -1;
            if (speak < 0)
                speak = model_.FindAnimation("speak");
            StartAnimation(speak >= 0 ? speak : model_.FindAnimation("idle"), false);
            visibleText_ = {};
            visible_ = {};
            visibleReady_ = false;
            // A long text may not be ready yet; UpdateSpeech retries on every tick.
            TakeVisible();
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
    // With no animation, or a once-played one at its end, a pending non-speech request is
    // finished, so a missing show or hide animation does not stall the queue.
    if (animation_ < 0 || animationDone_) {
        if (current_ && current_->kind != Request::Speak)
            Finish();
        return;
    }
    const auto& frames = model_.animations[std::size_t(animation_)].frames;
    frameTime_ += ms;
    // Several frames can pass in one tick: with 10 ms frames, a 33 ms tick steps three frames and
    // carries 3 ms.
    while (frameTime_ >= frames[std::size_t(frame_)].durationMs) {
        frameTime_ -= frames[std::size_t(frame_)].durationMs;
        if (++frame_ == int(frames.size())) {
            if (once_) {
                // A once-played animation holds its last frame, and the leftover time is dropped.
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
    // The figure is hidden only now, after the hide animation has played.
    if (current_ && current_->kind == Request::Hide) {
        balloon_->hide();
        window_->hide();
    }
    current_.reset();
    // Idle starts before StartNext, so a request that sets its own animation overrides it.
    StartAnimation(model_.FindAnimation("idle"), false);
    StartNext();
    // RequestsDone fires only when StartNext found nothing further to run.
    if (!Busy() && owner_)
        emit owner_->RequestsDone();
}

bool CharacterState::TakeVisible() {
    if (visibleReady_)
        return true;
    // Queued while the read gesture played, the text is mostly taken apart by now. If not,
    // a short text is done here (or waited for); a long one the worker finishes while the
    // speech starts, and the balloon comes with it.
    if (job_->MarkupSize() <= LongText)
        job_->Prepare();
    else if (!job_->Prepared())
        return false;
    visibleText_ = job_->Visible();
    visible_ = visibleText_.View();
    visibleReady_ = true;
    // Without auto pace, the first page shows at once; with it, the balloon waits for the first
    // word reached.
    if (!AutoPace())
        ShowBalloon(Flow().PageAt(0));
    return true;
}

void CharacterState::UpdateSpeech() {
    if (!TakeVisible())
        return;
    for (const SpeechMark& mark : job_->TakeMarks())
        pending_.push_back(mark);
    const std::int64_t position = player_.Position();
    const int sampleRate = std::max(1, SpeechEngine::Instance().SampleRate());
    const int before = revealed_;
    int wordStart = -1, wordEnd = -1; // the last word reached now, in code points
    // Marks are applied once the player reaches their sample: at 22050 Hz and position 11025,
    // every mark up to half a second. revealed_ only grows, so a word mark behind it does not
    // shrink the text.
    while (!pending_.empty() && pending_.front().sample <= position) {
        const SpeechMark& mark = pending_.front();
        if (mark.kind == SpeechMark::Word) {
            revealed_ = std::max(revealed_, mark.textEnd);
            wordStart = mark.textStart;
            wordEnd = mark.textEnd;
        } else {
            mouthTarget_ = MouthFor(mark.phoneme);
            lastSound_ = mark.sample;
        }
        pending_.pop_front();
    }
    // The gap is converted to ms before comparing: 11025 samples at 22050 Hz is 500 ms, past
    // SilenceMs, so the mouth closes.
    if (lastSound_ < 0 || (position - lastSound_) * 1000 / sampleRate > SilenceMs)
        mouthTarget_ = 0;
    // Each tick covers two thirds of the gap to the target: from 0 toward 100 it goes 66, 88, then
    // 96.
    mouth_ = (mouth_ + 2 * mouthTarget_) / 3;

    if (revealed_ != before) {
        // revealed_ counts code points, while the balloon flow and the signals take UTF-16
        // indexes.
        const qsizetype shown = IndexOf(revealed_);
        if (AutoPace())
            ShowBalloon(Flow().TailAt(shown));
        else
            ShowBalloon(Flow().PageAt(shown));
        if (owner_)
            emit owner_->WordReached(int(shown));
        // The word's end is where the text is revealed to: counted back from there, its
        // start costs a word's length, not a walk from the text's beginning.
        if (owner_ && wordEnd == revealed_ && wordStart <= wordEnd)
            emit owner_->WordSpoken(int(IndexBefore(shown, wordEnd - wordStart)), int(shown));
    }
    // The end of the audio ends the speech even if marks are still pending.
    if (player_.Finished())
        EndSpeech(false);
}

qsizetype CharacterState::IndexBefore(qsizetype index, int codePoints) const {
    // Steps back one code point at a time, two units for a surrogate pair, and stops at 0: 3 code
    // points before index 10, one of them a pair, gives 6.
    for (; codePoints > 0 && index > 0; --codePoints)
        index -= index > 1 && visible_[index - 1].isLowSurrogate() &&
                         visible_[index - 2].isHighSurrogate()
                     ? 2
                     : 1;
    return index;
}

QString CharacterState::SpokenText(qsizetype* from) const {
    *from = 0;
    // *from is set even when nothing is returned, so callers always read a defined value.
    if (!Speaking() || !visibleReady_)
        return {};
    *from = visibleText_.from;
    return visibleText_.owner;
}

qsizetype CharacterState::IndexOf(int codePoint) {
    // A target behind the cursor restarts the walk from the start; moving forward reuses the last
    // position, so a speech walks its text about once.
    if (codePoint < cursorCodePoint_) {
        cursorCodePoint_ = 0;
        cursorIndex_ = 0;
    }
    while (cursorCodePoint_ < codePoint && cursorIndex_ < visible_.size()) {
        // A high surrogate followed by a low one is a single code point of two units; an unpaired
        // surrogate counts as one.
        cursorIndex_ += visible_[cursorIndex_].isHighSurrogate() &&
                                cursorIndex_ + 1 < visible_.size() &&
                                visible_[cursorIndex_ + 1].isLowSurrogate()
                            ? 2
                            : 1;
        ++cursorCodePoint_;
    }
    return cursorIndex_;
}

BalloonFlow& CharacterState::Flow() {
    // The style may change the balloon's shape while it speaks.
    if (!flow_ || flow_->CharsPerLine() != CharsPerLine() || flow_->Lines() != NumberOfLines())
        flow_.emplace(visibleText_, CharsPerLine(), NumberOfLines());
    return *flow_;
}

void CharacterState::EndSpeech(bool interrupted) {
    player_.Stop();
    job_.reset();
    pending_.clear();
    mouth_ = 0;
    mouthTarget_ = 0;
    if (interrupted) {
        balloon_->hide();
    } else {
        if (AutoPace())
            ShowBalloon(Flow().TailAt(visible_.size()));
        // The timer is stopped again if a new speech starts before BalloonLingerMs pass, keeping
        // the balloon up.
        if (AutoHide())
            balloonHide_.start(BalloonLingerMs);
    }
    // The flow is dropped so the next speech builds one over its own text.
    flow_.reset();
    if (owner_)
        emit owner_->SpeakingFinished();
    // Without this call, an interrupted speech leaves clearing current_ to its caller.
    if (!interrupted)
        Finish();
}

void CharacterState::ShowBalloon(const QStringList& lines) {
    // While balloons are disabled or the figure is hidden, and for no lines, the current balloon
    // is left as it is.
    if (!Enabled() || !window_->isVisible() || lines.isEmpty())
        return;
    // The shape is applied again each time, so a style change takes effect with the next words.
    balloon_->SetShape(NumberOfLines(), CharsPerLine());
    balloon_->SetLines(lines);
    // Placed after SetLines, because placement depends on the height SetLines has just set.
    balloon_->PointAt(window_->geometry());
    if (!balloon_->isVisible()) {
        balloon_->show();
        balloon_->raise();
    }
}

void CharacterState::UpdatePose() {
    const AnimationFrame* frame = nullptr;
    // With no animation the frame stays null, and the window draws the figure at rest.
    if (animation_ >= 0)
        frame = &model_.animations[std::size_t(animation_)].frames[std::size_t(frame_)];
    window_->SetPose(frame, mouth_);
}

} // namespace platform::agent
