/*
 * Shows a message and returns the chosen button's result, either by running a modal MessageDialog
 * or, in scripted mode, by recording the call and answering from a queue. The flag, the queue and
 * the record live in one function-local static; setScripted empties the queue but keeps the
 * record.
 */
#include "platform/desktop/MessageBox.h"

#include "platform/desktop/MessageDialog.h"

#include <QQueue>

namespace platform::desktop {

namespace {

struct Script {
    bool on = false;
    QQueue<int> answers;
    QList<ShownMessage> shown;
};

Script& script() {
    static Script s;
    return s;
}

} // namespace

int MessageBox::Show(QWidget* owner, const QString& prompt, int code, const QString& title) {
    Script& s = script();
    if (s.on) {
        s.shown.append({prompt, code, title});
        return s.answers.isEmpty() ? defaultAnswer(code) : s.answers.dequeue();
    }
    MessageDialog box(owner, prompt, code, title);
    box.exec();
    return box.resultCode();
}

int MessageBox::defaultAnswer(int code) {
    // The low four bits pick the box, so code 36 (36 & 0x0F = 4, a Yes/No box) answers Yes, while
    // 64 (low bits 0) answers Ok.
    return (code & 0x0F) == 4 ? MsgResult::Yes : MsgResult::Ok;
}

void MessageBox::setScripted(bool scripted) {
    script().on = scripted;
    script().answers.clear();
}

bool MessageBox::isScripted() {
    return script().on;
}

void MessageBox::setNextAnswer(int result) {
    script().answers.enqueue(result);
}

QList<ShownMessage> MessageBox::shown() {
    return script().shown;
}

void MessageBox::clearShown() {
    script().shown.clear();
}

} // namespace platform::desktop
