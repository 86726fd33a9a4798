/*
 * Implements the shared test helpers. A recorder appends one name for each control signal as it
 * fires. A pixel reader turns the control's rendered surface into its colour type. A window
 * holding one shown button comes with mouse helpers that move the real cursor along with the
 * synthetic events.
 */
#include "CorvelTestSupport.h"

#include <QCursor>
#include <QTest>

using corvel::Corvel;

EventRecorder::EventRecorder(Corvel* c) {
    // The connections have no context object, so they last until the control is destroyed; the
    // recorder must outlive every emission it hears.
    QObject::connect(c, &Corvel::Click, [this] { events << "Click"; });
    QObject::connect(c, &Corvel::MouseDown,
                     [this](short&, short&, float&, float&) { events << "MouseDown"; });
    QObject::connect(c, &Corvel::MouseMove,
                     [this](short&, short&, float&, float&) { events << "MouseMove"; });
    QObject::connect(c, &Corvel::MouseUp,
                     [this](short&, short&, float&, float&) { events << "MouseUp"; });
    QObject::connect(c, &Corvel::KeyPress, [this](short&) { events << "KeyPress"; });
    QObject::connect(c, &Corvel::KeyDown, [this](short&, short&) { events << "KeyDown"; });
    QObject::connect(c, &Corvel::KeyUp, [this](short&, short&) { events << "KeyUp"; });
    QObject::connect(c, &Corvel::MouseOver, [this] { events << "MouseOver"; });
    QObject::connect(c, &Corvel::MouseOut, [this] { events << "MouseOut"; });
}

corvel::CorvelColor PixelAt(const Corvel& control, int x, int y) {
    // There is no bounds check: x and y must lie inside the control's surface.
    const QRgb p = control.Surface().pixel(x, y);
    return corvel::RGB(qRed(p), qGreen(p), qBlue(p));
}

ButtonWindow::ButtonWindow(corvel::CorvelHost* host, QSize size) {
    window.resize(size.width() + 60, size.height() + 40);
    button = new Corvel(&window, host);
    button->setGeometry(10, 10, size.width(), size.height());
    window.setFocusPolicy(Qt::StrongFocus);
    window.show();
    // If the window is never exposed, QVERIFY returns from the constructor at once, marks the test
    // failed and skips setFocus.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setFocus();
}

void ButtonWindow::MoveMouseOver(QPoint local) {
    // A negative x is the marker for the default point, which selects the button's centre.
    if (local.x() < 0) {
        local = button->rect().center();
    }
    // Qt drops a move to where the mouse already is: come in from the window's corner.
    QCursor::setPos(window.mapToGlobal(QPoint(1, 1)));
    QTest::mouseMove(&window, QPoint(1, 1));
    // Setting the real cursor too keeps QCursor::pos in step for any code that reads it during
    // hover handling.
    QCursor::setPos(button->mapToGlobal(local));
    QTest::mouseMove(button, local);
}

void ButtonWindow::MoveMouseAway() {
    // The point stays inside the window but away from the button, since the window is 60 wider and
    // 40 taller than the button placed at (10, 10).
    const QPoint outside(window.width() - 5, window.height() - 5);
    QCursor::setPos(window.mapToGlobal(outside));
    QTest::mouseMove(&window, outside);
}
