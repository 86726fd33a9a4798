#pragma once

#include <string>

namespace vellix {

// Where a class of the library shows its message boxes. The host decides how: the
// program shows a real message box, the command-line tool prints to standard error.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // buttons and result use the message-box codes (0 = OK only; 1 = OK).
    virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
};

} // namespace vellix
