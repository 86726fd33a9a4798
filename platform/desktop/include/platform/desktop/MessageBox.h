#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace platform::desktop {

// Codes follow the program's message-box convention: an icon (16 critical, 32 question,
// 48 warning, 64 information) plus the buttons (0 OK, 1 OK and Cancel, 4 Yes and No).
// Results: 1 OK, 2 Cancel, 6 Yes, 7 No.
namespace MsgResult {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace MsgResult

struct ShownMessage {
    QString prompt;
    int code = 0;
    QString title;
};

// Shows a modal message box. Tests turn on scripting: then no box appears, every message
// is recorded, and the answer is the next one queued with setNextAnswer, else the box's
// default button (OK, or Yes).
class MessageBox {
public:
    static int Show(QWidget* owner, const QString& prompt, int code, const QString& title);

    static void setScripted(bool scripted);
    static bool isScripted();
    static void setNextAnswer(int result);
    static QList<ShownMessage> shown();
    static void clearShown();

    static int defaultAnswer(int code);
};

} // namespace platform::desktop
