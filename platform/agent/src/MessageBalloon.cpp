/*
 * Shows a modal message balloon next to the character and returns the result of the button chosen.
 * An answer preset with SetNextAnswer is returned instead, and nothing is shown. OpenBalloon gives
 * the window while Show waits.
 */
#include "platform/agent/MessageBalloon.h"

#include "MessageBalloonWindow.h"
#include "platform/agent/AgentCharacter.h"

#include <QPointer>

namespace platform::agent {

namespace {
std::optional<int> nextAnswer;
QPointer<QWidget> openBalloon;
} // namespace

void MessageBalloon::SetNextAnswer(std::optional<int> answer) {
    nextAnswer = answer;
}

QWidget* MessageBalloon::OpenBalloon() {
    return openBalloon.data();
}

int MessageBalloon::Show(const QString& prompt, int code, const QString& title,
                         AgentCharacter* character) {
    // A preset answer is used once: it is cleared before returning, so the next Show opens a
    // window again.
    if (nextAnswer) {
        const int answer = *nextAnswer;
        nextAnswer.reset();
        return answer;
    }
    QRect at;
    if (character != nullptr && character->Visible())
        at = character->Geometry();
    MessageBalloonWindow window(prompt, code, title);
    openBalloon = &window;
    const int result = window.Run(at);
    openBalloon = nullptr;
    return result;
}

} // namespace platform::agent
