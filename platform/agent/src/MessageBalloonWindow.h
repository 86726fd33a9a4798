#pragma once

#include <QRect>
#include <QWidget>

class QEventLoop;

namespace platform::agent {

// The window of a message balloon: title, icon, prompt and buttons in a bubble that points
// at the character (or sits in the middle of the screen when the character is not seen).
class MessageBalloonWindow : public QWidget {
    Q_OBJECT
public:
    MessageBalloonWindow(const QString& prompt, int code, const QString& title);

    // Shows the balloon and waits in a nested event loop for a button.
    int Run(const QRect& character);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Answer(int result);
    void Place(const QRect& character);

    int result_ = 0;
    int escapeResult_ = 2;
    QEventLoop* loop_ = nullptr;
    bool tailDown_ = true;
    int tailX_ = 0;
};

} // namespace platform::agent
