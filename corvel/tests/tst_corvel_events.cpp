// Events under real mouse and key input, their order, and what handlers may change.

#include "CorvelTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QScopeGuard>
#include <QTest>

using namespace corvel;

namespace {

constexpr CorvelColor G(int n) {
    return RGB(n, n, n);
}

// In the "Force Standard" palette the 32-bit look's top-left pixel tells up from down.
bool LooksDown(const Corvel& b) {
    // The button's default look is type 2, whose down state paints the left edge in dark shadow,
    // black under Force Standard, where the up state paints white highlight.
    return PixelAt(b, 0, 5) == G(0);
}

// Force Standard fixes the palette, so LooksDown does not depend on the desktop colours.
void Prepare(Corvel* b) {
    b->SetColorScheme(Corvel::ForceStandard);
}

} // namespace

class tst_corvel_events : public QObject {
    Q_OBJECT
private slots:
    void leftClickOrderAndHoverOut();
    void hoverOutNoticedWithoutFurtherMouseMessages();
    void spaceBarOrder();
    void accessKeyClicksOnlyWhenEnabled();
    void rightButtonRaisesNoClick();
    void handlerMayChangeTheButton();
    void keyDownHandlerCancelsSpaceAndArrows();
    void arrowsMoveTheFocus_data();
    void arrowsMoveTheFocus();
    void checkBoxBehaviourFlipsValue();
    void pressDraggedOffShowsUp();
    void doubleClickPressesAgainWithoutASecondClick();
    void coveredPartCountsAsOutside();
};

void tst_corvel_events::leftClickOrderAndHoverOut() {
    ButtonWindow w;
    EventRecorder rec(w.button);
    w.MoveMouseOver();
    QTest::mouseMove(w.button, QPoint(12, 9));
    QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(12, 9));
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(12, 9));
    // The first move over the button raises MouseMove before MouseOver; a click then raises
    // MouseDown, MouseUp and, last, Click.
    QCOMPARE(rec.events,
             (QStringList{"MouseMove", "MouseOver", "MouseMove", "MouseDown", "MouseUp", "Click"}));
    rec.events.clear();
    w.MoveMouseAway();
    // MouseOut comes some time after the pointer leaves, so it is polled for up to two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(rec.events, QStringList{"MouseOut"}, 2000);
    QVERIFY(!w.button->IsOver());
}

void tst_corvel_events::hoverOutNoticedWithoutFurtherMouseMessages() {
    ButtonWindow w;
    EventRecorder rec(w.button);
    w.MoveMouseOver();
    QVERIFY(w.button->IsOver());
    // The pointer jumps away; the control hears nothing but its own timer.
    QCursor::setPos(QPoint(2000, 2000));
    QTRY_VERIFY_WITH_TIMEOUT(rec.events.contains("MouseOut"), 2000);
    QVERIFY(!w.button->IsOver());
}

void tst_corvel_events::spaceBarOrder() {
    ButtonWindow w;
    Prepare(w.button);
    EventRecorder rec(w.button);
    w.button->setFocus();
    // Space shows the down look on key press and raises Click only after KeyUp on release.
    QTest::keyPress(w.button, Qt::Key_Space);
    QVERIFY(LooksDown(*w.button));
    QTest::keyRelease(w.button, Qt::Key_Space);
    QVERIFY(!LooksDown(*w.button));
    QCOMPARE(rec.events, (QStringList{"KeyDown", "KeyPress", "KeyUp", "Click"}));
    rec.events.clear();
    // Return raises the key events but no Click.
    QTest::keyClick(w.button, Qt::Key_Return);
    QCOMPARE(rec.events, (QStringList{"KeyDown", "KeyPress", "KeyUp"}));
}

void tst_corvel_events::accessKeyClicksOnlyWhenEnabled() {
    ButtonWindow w;
    EventRecorder rec(w.button);
    // The & marks L as the access key, so Alt+L on the window clicks the button.
    w.button->SetCaption("Trans&late");
    QTest::keyClick(&w.window, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(rec.events, QStringList{"Click"});
    // Changing the caption drops the old key, so a second Alt+L adds no Click.
    w.button->SetCaption("&Stop");
    QTest::keyClick(&w.window, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(rec.events, QStringList{"Click"}); // the old key is gone
    rec.events.clear();
    // A disabled button ignores its access key and raises no events at all.
    w.button->SetEnabled(false);
    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    QVERIFY(rec.events.isEmpty());
}

void tst_corvel_events::rightButtonRaisesNoClick() {
    ButtonWindow w;
    Prepare(w.button);
    EventRecorder rec(w.button);
    w.MoveMouseOver();
    rec.events.clear();
    // The right button neither shows the down look nor raises Click, only MouseDown and MouseUp.
    QTest::mousePress(w.button, Qt::RightButton, {}, QPoint(20, 10));
    QVERIFY(!LooksDown(*w.button));
    QTest::mouseRelease(w.button, Qt::RightButton, {}, QPoint(20, 10));
    QCOMPARE(rec.events, (QStringList{"MouseDown", "MouseUp"}));
}

void tst_corvel_events::handlerMayChangeTheButton() {
    ButtonWindow w;
    Prepare(w.button);
    EventRecorder rec(w.button);
    QList<short> seen;
    // MouseDown passes its arguments by reference, so a handler's change reaches the control.
    QObject::connect(w.button, &Corvel::MouseDown,
                     [&](short& Button, short& Shift, float& X, float& Y) {
                         seen << Button << Shift << static_cast<short>(X) << static_cast<short>(Y);
                         Button = 2; // the control now takes it for a right-button press
                     });
    w.MoveMouseOver();
    rec.events.clear();
    QTest::mouseClick(w.button, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
    // Left arrives as Button 1, Shift as Shift 1, and X and Y equal the pixel position of the
    // click.
    QCOMPARE(seen, (QList<short>{1, 1, 7, 8}));
    // With Button changed to 2 the release raises no Click, as for a real right-button press.
    QCOMPARE(rec.events, (QStringList{"MouseDown", "MouseUp"}));
}

void tst_corvel_events::keyDownHandlerCancelsSpaceAndArrows() {
    QWidget window;
    window.resize(200, 40);
    auto* first = new Corvel(&window);
    auto* second = new Corvel(&window);
    first->setGeometry(0, 0, 40, 20);
    second->setGeometry(50, 0, 40, 20);
    Prepare(first);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    EventRecorder rec(first);
    // Setting KeyCode to 0 cancels the key: space then shows no down look and raises no Click, and
    // Right leaves the focus where it is.
    QObject::connect(first, &Corvel::KeyDown, [](short& KeyCode, short&) { KeyCode = 0; });
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    QTest::keyPress(first, Qt::Key_Space);
    QVERIFY(!LooksDown(*first));
    QTest::keyRelease(first, Qt::Key_Space);
    QVERIFY(!rec.events.contains("Click"));
    QTest::keyClick(first, Qt::Key_Right);
    QVERIFY(first->hasFocus());
}

void tst_corvel_events::arrowsMoveTheFocus_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expected"); // index of the button that ends with the focus
    // Each row uses a different button type; left and up move the focus to the previous button,
    // right and down to the next.
    QTest::newRow("left goes back") << int(Qt::Key_Left) << 2 << 0;
    QTest::newRow("up goes back") << int(Qt::Key_Up) << 9 << 0;
    QTest::newRow("right goes on") << int(Qt::Key_Right) << 13 << 2;
    QTest::newRow("down goes on") << int(Qt::Key_Down) << 5 << 2;
}

void tst_corvel_events::arrowsMoveTheFocus() {
    QFETCH(int, key);
    QFETCH(int, type);
    QFETCH(int, expected);
    QWidget window;
    window.resize(200, 40);
    QList<Corvel*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons << new Corvel(&window);
        buttons[i]->setGeometry(i * 50, 0, 40, 20);
        buttons[i]->SetButtonType(type);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The focus starts on the middle one of three buttons, so index 0 means back and 2 means on.
    buttons[1]->setFocus();
    QTRY_VERIFY(buttons[1]->hasFocus());
    QTest::keyClick(buttons[1], static_cast<Qt::Key>(key));
    QVERIFY(buttons[expected]->hasFocus());
}

void tst_corvel_events::checkBoxBehaviourFlipsValue() {
    ButtonWindow w;
    Prepare(w.button);
    w.button->SetCheckBoxBehaviour(true);
    w.MoveMouseOver();
    // Each click flips Value, and the down look stays while Value is True.
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(w.button->Value());
    QVERIFY(LooksDown(*w.button));
    w.button->setFocus();
    // Space flips Value back just as a click does.
    QTest::keyClick(w.button, Qt::Key_Space);
    QVERIFY(!w.button->Value());
    QVERIFY(!LooksDown(*w.button));
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(w.button->Value());
    w.MoveMouseAway();
    QTRY_VERIFY_WITH_TIMEOUT(!w.button->IsOver(), 2000);
    // After the pointer leaves, a True Value still holds the down look.
    QVERIFY(LooksDown(*w.button)); // stays down while Value is True
}

void tst_corvel_events::pressDraggedOffShowsUp() {
    ButtonWindow w;
    Prepare(w.button);
    EventRecorder rec(w.button);
    w.MoveMouseOver();
    QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(20, 10));
    // The guard releases the held button even when a check fails, so the test library does not
    // carry the press into the next test.
    const auto release =
        qScopeGuard([&] { QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(60, 10)); });
    QVERIFY(LooksDown(*w.button));
    // The button is 40 wide, so (60,10) lies outside: the held press looks up while the pointer is
    // off and down again once it returns.
    QCursor::setPos(w.button->mapToGlobal(QPoint(60, 10)));
    QTest::mouseMove(w.button, QPoint(60, 10));
    QVERIFY(!LooksDown(*w.button));
    QCursor::setPos(w.button->mapToGlobal(QPoint(20, 10)));
    QTest::mouseMove(w.button, QPoint(20, 10));
    QVERIFY(LooksDown(*w.button));
}

void tst_corvel_events::doubleClickPressesAgainWithoutASecondClick() {
    ButtonWindow w;
    Prepare(w.button);
    EventRecorder rec(w.button);
    w.MoveMouseOver();
    rec.events.clear();
    // A full first click raises MouseDown, MouseUp and Click.
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(20, 10));
    // The second press of a double click arrives as a press and a double click.
    QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(20, 10));
    // The press and the double click together add one MouseDown, and the release then raises
    // MouseUp without a second Click.
    QTest::mouseDClick(w.button, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(LooksDown(*w.button));
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(rec.events, (QStringList{"MouseDown", "MouseUp", "Click", "MouseDown", "MouseUp"}));
    QVERIFY(!LooksDown(*w.button));
}

void tst_corvel_events::coveredPartCountsAsOutside() {
    ButtonWindow w(nullptr, QSize(80, 20));
    auto* cover = new QWidget(&w.window);
    // On an 80 × 20 button this cover spans x 50 to 79 and y 10 to 19 of it, so (60,10) falls on
    // the cover.
    cover->setGeometry(50, 10, 40, 20); // over the button's right part
    cover->show();
    cover->raise();
    EventRecorder rec(w.button);
    // Over the covered part the button neither counts as under the mouse nor raises MouseOver.
    w.MoveMouseOver(QPoint(60, 10));
    QVERIFY(!w.button->IsOver());
    QVERIFY(!rec.events.contains("MouseOver"));
    w.MoveMouseOver(QPoint(20, 10));
    QVERIFY(w.button->IsOver());
}

QTEST_MAIN(tst_corvel_events)
#include "tst_corvel_events.moc"
