#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace platform::agent {

class AgentCharacter;

// A message in a balloon at the character (Balloon1): the prompt, a title and the buttons
// of a message-box code, returning the button pressed as a message box would.
class MessageBalloon {
public:
    enum Result { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    // `code`: icon 16, 32, 48 or 64 plus buttons 0 (OK), 1 (OK, Cancel) or 4 (Yes, No).
    // Blocks in a nested event loop until a button is pressed; the window keeps working.
    // Closing the balloon counts as Cancel, or No for Yes/No.
    int Show(const QString& prompt, int code, const QString& title, AgentCharacter* character);

    // For tests: the next Show returns this at once without showing anything.
    static void SetNextAnswer(std::optional<int> answer);
    // For tests and screenshots: the balloon currently open, or null.
    static QWidget* OpenBalloon();
};

} // namespace platform::agent
