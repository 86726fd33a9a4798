#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>

namespace platform::agent {

// The word balloon beside the character: a rounded bubble with a tail pointing at the
// figure, sized for the style's characters per line and holding up to its lines.
class BalloonWindow : public QWidget {
    Q_OBJECT
public:
    BalloonWindow();

    void SetShape(int lines, int charsPerLine);
    void SetLines(const QStringList& lines);
    const QStringList& Lines() const { return lines_; }
    // Places the balloon above the character, or below when there is no room above.
    void PointAt(const QRect& character);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Resize();

    QStringList lines_;
    int maxLines_ = 4;
    int charsPerLine_ = 28;
    QRect character_;
    bool tailDown_ = true;
};

} // namespace platform::agent
