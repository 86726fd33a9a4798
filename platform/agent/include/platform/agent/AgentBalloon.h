#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::agent {

// The word balloon of a character. Its style packs the flags into the low byte
// (1 balloon on, 4 auto-hide, 8 auto-pace), the characters per line into bits 16 to 23 and
// the number of lines into bits 24 to 31.
class AgentBalloon {
public:
    static constexpr quint32 StyleOn = 0x1;
    static constexpr quint32 StyleAutoHide = 0x4;
    static constexpr quint32 StyleAutoPace = 0x8;

    virtual ~AgentBalloon() = default;

    virtual quint32 Style() const = 0;
    virtual void SetStyle(quint32 style) = 0;

    bool Enabled() const { return (Style() & StyleOn) != 0; }
    bool AutoHide() const { return (Style() & StyleAutoHide) != 0; }
    bool AutoPace() const { return (Style() & StyleAutoPace) != 0; }
    // Zero in the style means one; the balloon always has room for something.
    int CharsPerLine() const { return qMax(1, int((Style() >> 16) & 0xff)); }
    int NumberOfLines() const { return qMax(1, int((Style() >> 24) & 0xff)); }

    // What the balloon shows right now (the lines as laid out), and whether it is up.
    virtual bool Visible() const = 0;
    virtual QString ShownText() const = 0;
};

} // namespace platform::agent
