/*
 * Qt Test suite for the message box, the message dialog, balloon tips and the help window. Message
 * boxes run in scripted mode, so no modal dialog blocks. Real dialogs are ended by a button click
 * queued on a zero-delay timer before exec. Balloon and help-window tests show real widgets and
 * use QPointer guards with QTRY_VERIFY to wait for deletion.
 */
#include "platform/desktop/BalloonTip.h"
#include "platform/desktop/HelpWindow.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/MessageDialog.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace platform::desktop;

class DesktopDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void scriptedBoxesAreRecordedAndAnswered();
    void dialogButtonsAndResults_data();
    void dialogButtonsAndResults();
    void ctrlCCopiesTheMessageText();
    void balloonPointsAtTheFieldAndClosesOnTyping();
    void aNewBalloonReplacesTheOldOne();
    void aBalloonIsAnnouncedAsAnAlertWithItsTitleAndText();
    void helpWindowShowsPagesInOneWindow();
};

void DesktopDialogsTest::scriptedBoxesAreRecordedAndAnswered() {
    // The script state is static and shared with later tests, so scripted mode is switched off at
    // the end. clearShown keeps earlier records out of the count.
    MessageBox::setScripted(true);
    MessageBox::clearShown();
    // The first Show consumes the queued No.
    MessageBox::setNextAnswer(MsgResult::No);
    QCOMPARE(MessageBox::Show(nullptr, "Continue?", 36, "Parlavox"), MsgResult::No);
    // Without a queued answer the default button answers.
    QCOMPARE(MessageBox::Show(nullptr, "Continue?", 36, "Parlavox"), MsgResult::Yes);
    // Code 64 has low bits 0, so the default answer is Ok.
    QCOMPARE(MessageBox::Show(nullptr, "Note", 64, "Parlavox"), MsgResult::Ok);
    QCOMPARE(MessageBox::shown().size(), 3);
    QCOMPARE(MessageBox::shown().at(2).prompt, QString("Note"));
    QCOMPARE(MessageBox::shown().at(2).code, 64);
    MessageBox::setScripted(false);
}

void DesktopDialogsTest::dialogButtonsAndResults_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("result");
    // Each row holds the code, the button to click, the icon expected from code & 0xF0 and the
    // expected resultCode. Example 65: 64 gives Information, 1 gives OK/Cancel, and Cancel returns
    // 2.
    QTest::newRow("16 OK") << 16 << int(QMessageBox::Ok) << int(QMessageBox::Critical) << 1;
    QTest::newRow("48 OK") << 48 << int(QMessageBox::Ok) << int(QMessageBox::Warning) << 1;
    QTest::newRow("65 Cancel") << 65 << int(QMessageBox::Cancel) << int(QMessageBox::Information)
                               << 2;
    QTest::newRow("36 Yes") << 36 << int(QMessageBox::Yes) << int(QMessageBox::Question) << 6;
    QTest::newRow("68 No") << 68 << int(QMessageBox::No) << int(QMessageBox::Information) << 7;
}

void DesktopDialogsTest::dialogButtonsAndResults() {
    QFETCH(int, code);
    QFETCH(int, button);
    QFETCH(int, icon);
    QFETCH(int, result);
    MessageDialog box(nullptr, "Text", code, "Title");
    QCOMPARE(int(box.icon()), icon);
    // button() returns null when the code does not produce that button, which QVERIFY catches.
    QAbstractButton* b = box.button(QMessageBox::StandardButton(button));
    QVERIFY(b);
    // The click is queued before exec, so it runs inside the dialog's event loop and ends it.
    QTimer::singleShot(0, b, &QAbstractButton::click);
    box.exec();
    QCOMPARE(box.resultCode(), result);
}

void DesktopDialogsTest::ctrlCCopiesTheMessageText() {
    const QString text = "Line one\r\nError ID: 91";
    MessageDialog box(nullptr, text, 48, "Parlavox: Unexpected Error");
    box.show();
    // Clearing the clipboard first shows that the text came from the key press.
    QApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);
    // The box is still visible, so Ctrl+C did not close it.
    QVERIFY(box.isVisible());
}

void DesktopDialogsTest::balloonPointsAtTheFieldAndClosesOnTyping() {
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setGeometry(20, 20, 200, 24);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    BalloonTip* tip = BalloonTip::ShowAt(field, "Parlavox", "Type a word first", 1);
    QVERIFY(tip->isVisible());
    QCOMPARE(BalloonTip::Current(), tip);
    QCOMPARE(tip->title(), QString("Parlavox"));
    QCOMPARE(tip->text(), QString("Type a word first"));
    QCOMPARE(tip->icon(), 1);
    // The tip point is the middle of the field's bottom edge, in global coordinates.
    QCOMPARE(tip->tipPoint(), field->mapToGlobal(QPoint(field->width() / 2, field->height())));
    QVERIFY(tip->geometry().contains(tip->tipPoint()));

    // The guard turns null once the balloon object is deleted. The test expects typing in the
    // field to cause that, and QTRY_VERIFY waits for it.
    QPointer<BalloonTip> guard(tip);
    QTest::keyClick(field, Qt::Key_A);
    QTRY_VERIFY(guard.isNull());
    QVERIFY(!BalloonTip::Current());
}

void DesktopDialogsTest::aNewBalloonReplacesTheOldOne() {
    QLineEdit field;
    field.show();
    QPointer<BalloonTip> first = BalloonTip::ShowAt(&field, "A", "first", 1);
    BalloonTip* second = BalloonTip::ShowAt(&field, "B", "second", 2);
    // The first balloon must be deleted, not just hidden, when the second one is shown.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(BalloonTip::Current(), second);
    // Closes the balloon so none carries into the next test.
    BalloonTip::HideCurrent();
}

// Painted text is invisible to a screen reader: the balloon exposes its title and text as
// an alert (announced when it appears, where a screen reader listens).
void DesktopDialogsTest::aBalloonIsAnnouncedAsAnAlertWithItsTitleAndText() {
    QLineEdit field;
    field.show();
    BalloonTip* tip = BalloonTip::ShowAt(&field, "Parlavox", "There is no text to Read", 1);
    QAccessibleInterface* exposed = QAccessible::queryAccessibleInterface(tip);
    QVERIFY(exposed);
    QCOMPARE(exposed->role(), QAccessible::AlertMessage);
    QCOMPARE(exposed->text(QAccessible::Name), QString("Parlavox"));
    QCOMPARE(exposed->text(QAccessible::Description), QString("There is no text to Read"));
    BalloonTip::HideCurrent();
}

void DesktopDialogsTest::helpWindowShowsPagesInOneWindow() {
    QTemporaryDir dir;
    // Both pages link to tips.htm and use their file name as title, which the window-title checks
    // compare against.
    for (const char* name : {"index.htm", "tips.htm"}) {
        QFile page(dir.path() + "/" + name);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(QByteArray("<html><head><title>") + name +
                   "</title></head><body><a href='tips.htm'>tips</a></body></html>");
    }
    HelpWindow* window = HelpWindow::ShowPage(dir.path() + "/index.htm");
    QVERIFY(window->isVisible());
    QCOMPARE(window->page(), dir.path() + "/index.htm");
    QCOMPARE(window->windowTitle(), QString("index.htm"));
    // Showing a second page returns the same window with a new title, so pages share one window.
    QCOMPARE(HelpWindow::ShowPage(dir.path() + "/tips.htm"), window);
    QCOMPARE(window->windowTitle(), QString("tips.htm"));
    QPointer<HelpWindow> guard(window);
    // Closing must delete the window, which the guard observes.
    window->close();
    QTRY_VERIFY(guard.isNull());
}

QTEST_MAIN(DesktopDialogsTest)
#include "tst_DesktopDialogs.moc"
