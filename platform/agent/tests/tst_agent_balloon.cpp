// How the word balloon lays text out, and the message balloon's buttons and answers.
#include "BalloonLayout.h"
#include "BalloonWindow.h"
#include "platform/agent/MessageBalloon.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace platform::agent;

class tst_agent_balloon : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the text, the characters per line and the lines Wrap must produce.
    void wrap_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("chars");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "Hello there" << 28 << QStringList{"Hello there"};
        QTest::newRow("exact width") << "abcd efgh" << 9 << QStringList{"abcd efgh"};
        QTest::newRow("breaks at spaces") << "abcd efgh" << 8 << QStringList{"abcd", "efgh"};
        // A word longer than the line is cut into pieces of the line's width.
        QTest::newRow("long word split")
            << "abcdefghij xy" << 4 << QStringList{"abcd", "efgh", "ij", "xy"};
        // Line ends become spaces, and the runs of white space they leave fold into single spaces.
        QTest::newRow("line ends folded")
            << "one\r\ntwo\n\nthree" << 28 << QStringList{"one two three"};
        QTest::newRow("empty") << "" << 28 << QStringList{};
        QTest::newRow("only spaces") << "   " << 28 << QStringList{};
    }
    void wrap() {
        QFETCH(QString, text);
        QFETCH(int, chars);
        QFETCH(QStringList, lines);
        // An empty or all-space text gives no lines at all, not one empty line.
        QCOMPARE(BalloonLayout::Wrap(text, chars), lines);
    }

    // The painted words are the balloon's accessible name, changed with every page shown,
    // so that what is spoken can be followed in braille.
    void theWordsShownAreTheBalloonsName() {
        BalloonWindow balloon;
        // SetLines joins the lines with single spaces to form the accessible name.
        balloon.SetLines({"Hello there,", "how are you?"});
        QAccessibleInterface* exposed = QAccessible::queryAccessibleInterface(&balloon);
        QVERIFY(exposed);
        QCOMPARE(exposed->role(), QAccessible::StaticText);
        QCOMPARE(exposed->text(QAccessible::Name), QString("Hello there, how are you?"));
        balloon.SetLines({"Fine."});
        // The name is replaced, not appended to, when a new page is set.
        QCOMPARE(exposed->text(QAccessible::Name), QString("Fine."));
    }

    void pagesAndTail() {
        const QString text = "aa bb cc dd ee ff gg";
        // Two characters per line, two lines per page: pages "aa bb", "cc dd", "ee ff", "gg".
        QCOMPARE(BalloonLayout::PageAt(text, 2, 2, 0), (QStringList{"aa", "bb"}));
        QCOMPARE(BalloonLayout::PageAt(text, 2, 2, 7), (QStringList{"cc", "dd"}));
        QCOMPARE(BalloonLayout::PageAt(text, 2, 2, int(text.size())), (QStringList{"gg"}));
        // At five characters a line the text wraps to "aa bb", "cc dd", "ee ff" and "gg"; Tail
        // keeps the last two.
        QCOMPARE(BalloonLayout::Tail(BalloonLayout::Wrap(text, 5), 2),
                 (QStringList{"ee ff", "gg"}));
    }

    // The kept layout gives the very lines of the whole-text functions at every position,
    // also when the position jumps back or cuts a word or a surrogate pair.
    void flowMatchesTheWholeTextLayout_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("chars");
        QTest::addColumn<int>("lines");
        const QString prose = "The quick brown fox jumps over the lazy dog.  It was a fine\n"
                              "day; nobody\tminded at all, and the sun shone.";
        QTest::newRow("prose, roomy") << prose << 28 << 2;
        QTest::newRow("prose, narrow") << prose << 7 << 3;
        QTest::newRow("one line a page") << prose << 12 << 1;
        QTest::newRow("long words") << "a bcdefghijklmnop qr stuvwxyzabcdefgh i" << 4 << 2;
        QTest::newRow("width one") << "ab c  def" << 1 << 2;
        QTest::newRow("spaces around") << "  \n lead and trail \r\n " << 5 << 2;
        QTest::newRow("surrogates")
            << QStringLiteral("\U0001F600\U0001F600 ab \U0001F600cd") << 3 << 2;
        QTest::newRow("empty") << "" << 10 << 2;
    }
    void flowMatchesTheWholeTextLayout() {
        QFETCH(QString, text);
        QFETCH(int, chars);
        QFETCH(int, lines);
        std::vector<int> positions;
        // Every position forward, then every fifth position backward from the end, so the kept
        // layout must also cope with going back.
        for (int p = 0; p <= text.size(); ++p)
            positions.push_back(p);
        for (int p = int(text.size()); p >= 0; p -= 5)
            positions.push_back(p);
        // Two flows keep separate state, so each is asked only one way; this keeps a fault in one
        // path from hiding behind the other.
        BalloonFlow paged(text, chars, lines);
        BalloonFlow paced(text, chars, lines);
        for (int p : positions) {
            QCOMPARE(paged.PageAt(p), BalloonLayout::PageAt(text, chars, lines, p));
            QCOMPARE(paced.TailAt(p),
                     BalloonLayout::Tail(BalloonLayout::Wrap(text.left(p), chars), lines));
        }
        // One layout asked both ways, as the character does when the style changes.
        BalloonFlow both(text, chars, lines);
        // Steps of three make the calls alternate between tail and page at positions that also
        // break words.
        for (int p = 0; p <= text.size(); p += 3) {
            QCOMPARE(both.TailAt(p),
                     BalloonLayout::Tail(BalloonLayout::Wrap(text.left(p), chars), lines));
            QCOMPARE(both.PageAt(p), BalloonLayout::PageAt(text, chars, lines, p));
        }
    }

    void buttonsAnswerLikeAMessageBox_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("escape");
        // Each row gives a message code, the answers of the buttons it must show, and the answer
        // Escape or closing must give.
        QTest::newRow("OK") << 64 << QList<int>{1} << 1;
        QTest::newRow("OK Cancel") << 48 + 1 << QList<int>{1, 2} << 2;
        QTest::newRow("Yes No") << 32 + 4 << QList<int>{6, 7} << 7;
    }
    void buttonsAnswerLikeAMessageBox() {
        QFETCH(int, code);
        QFETCH(QList<int>, buttons);
        QFETCH(int, escape);
        for (int pressed : buttons) {
            QList<int> present;
            QString prompt;
            // Show blocks until it is answered, so the clicking is queued to run inside its event
            // loop.
            QTimer::singleShot(0, this, [&] {
                QWidget* w = MessageBalloon::OpenBalloon();
                QVERIFY(w);
                prompt = w->findChild<QLabel*>("prompt")->text();
                // Only the buttons that exist are recorded, so extra or missing buttons show up in
                // the compare.
                for (int r : {1, 2, 6, 7})
                    if (w->findChild<QPushButton*>(QStringLiteral("button%1").arg(r)))
                        present << r;
                QTest::mouseClick(
                    w->findChild<QPushButton*>(QStringLiteral("button%1").arg(pressed)),
                    Qt::LeftButton);
            });
            QCOMPARE(MessageBalloon().Show("Save the changes?", code, "Parlavox", nullptr),
                     pressed);
            QCOMPARE(present, buttons);
            QCOMPARE(prompt, QStringLiteral("Save the changes?"));
            // Once Show has returned, no balloon may be left open.
            QVERIFY(!MessageBalloon::OpenBalloon());
        }
        QTimer::singleShot(0, this,
                           [] { QTest::keyClick(MessageBalloon::OpenBalloon(), Qt::Key_Escape); });
        // Escape gives the row's escape answer: Cancel or No where there is one, OK where OK is
        // the only button.
        QCOMPARE(MessageBalloon().Show("Escape", code, "Parlavox", nullptr), escape);
        QTimer::singleShot(0, this, [] { MessageBalloon::OpenBalloon()->close(); });
        // Closing the balloon's window answers the same as Escape.
        QCOMPARE(MessageBalloon().Show("Closed", code, "Parlavox", nullptr), escape);
    }

    void scriptedAnswerSkipsTheBalloon() {
        // A scripted answer is returned by the next Show without any balloon opening.
        MessageBalloon::SetNextAnswer(MessageBalloon::No);
        QCOMPARE(MessageBalloon().Show("Quit?", 36, "Parlavox", nullptr), int(MessageBalloon::No));
        QVERIFY(!MessageBalloon::OpenBalloon());
    }
};

QTEST_MAIN(tst_agent_balloon)
#include "tst_agent_balloon.moc"
