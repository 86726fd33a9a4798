#pragma once

#include "CharacterModel.h"

#include <QPoint>
#include <QWidget>

namespace platform::agent {

// The character on the desktop: a frameless, always-on-top, see-through window that draws
// the figure in its current pose. It can be dragged with the mouse.
class CharacterWindow : public QWidget {
    Q_OBJECT
public:
    explicit CharacterWindow(const CharacterModel& model);

    // `frame` may be null (the figure at rest); `mouth` is 0 (closed) to 100 (wide open).
    void SetPose(const AnimationFrame* frame, int mouth);

    // Draws the figure in a pose onto any painter (the window, tests, previews).
    static void Paint(class QPainter& painter, const CharacterModel& model,
                      const AnimationFrame* frame, int mouth);

signals:
    void Moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const CharacterModel& model_;
    const AnimationFrame* frame_ = nullptr;
    int mouth_ = 0;
    QPoint dragOffset_;
};

} // namespace platform::agent
