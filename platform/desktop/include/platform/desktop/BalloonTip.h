#pragma once

#include <QPointer>
#include <QWidget>

namespace platform::desktop {

// A balloon that points at a field: a rounded box with a stem, an icon, a bold title and
// the text. One balloon at a time; it closes when clicked, when the field gets a key
// press or loses its window, or after a while.
class BalloonTip : public QWidget {
    Q_OBJECT
public:
    // Icons as the program numbers them: 0 none, 1 information, 2 warning, 3 error.
    static BalloonTip* ShowAt(QWidget* field, const QString& title, const QString& text, int icon,
                              int timeoutMs = 10000);
    static BalloonTip* Current();
    static void HideCurrent();

    QString title() const { return title_; }
    QString text() const { return text_; }
    int icon() const { return icon_; }
    QWidget* field() const { return field_; }
    // The screen point the stem touches.
    QPoint tipPoint() const { return tipPoint_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BalloonTip(QWidget* field, const QString& title, const QString& text, int icon);
    void placeAt(const QPoint& tip);

    QPointer<QWidget> field_;
    QString title_;
    QString text_;
    int icon_;
    QPoint tipPoint_;
    bool stemUp_ = true;
    QRect bodyRect_;
};

} // namespace platform::desktop
