// How the word balloon lays text out, and the message balloon's buttons and answers.
#include "BalloonLayout.h"
#include "platform/agent/MessageBalloon.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace platform::agent;

class tst_agent_balloon : public QObject {
    Q_OBJECT
private slots:
    void wrap_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("chars");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "Hello there" << 28 << QStringList{"Hello there"};
        QTest::newRow("exact width") << "abcd efgh" << 9 << QStringList{"abcd efgh"};
        QTest::newRow("breaks at spaces") << "abcd efgh" << 8 << QStringList{"abcd", "efgh"};
        QTest::newRow("long word split")
            << "abcdefghij xy" << 4 << QStringList{"abcd", "efgh", "ij", "xy"};
        QTest::newRow("line ends folded")
            << "one\r\ntwo\n\nthree" << 28 << QStringList{"one two three"};
        QTest::newRow("empty") << "" << 28 << QStringList{};
        QTest::newRow("only spaces") << "   " << 28 << QStringList{};
    }
    void wrap() {
        QFETCH(QString, text);
        QFETCH(int, chars);
        QFETCH(QStringList, lines);
        QCOMPARE(BalloonLayout::Wrap(text, chars), lines);
    }

    void pagesAndTail() {
        const QString text = "aa bb cc dd ee ff gg";
        // Two characters per line, two lines per page: pages "aa bb", "cc dd", "ee ff", "gg".
        QCOMPARE(BalloonLayout::PageAt(text, 2, 2, 0), (QStringList{"aa", "bb"}));
        QCOMPARE(BalloonLayout::PageAt(text, 2, 2, 7), (QStringList{"cc", "dd"}));
        QCOMPARE(BalloonLayout::PageAt(text, 2, 2, int(text.size())), (QStringList{"gg"}));
        QCOMPARE(BalloonLayout::Tail(BalloonLayout::Wrap(text, 5), 2),
                 (QStringList{"ee ff", "gg"}));
    }

    void buttonsAnswerLikeAMessageBox_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("escape");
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
            QTimer::singleShot(0, this, [&] {
                QWidget* w = MessageBalloon::OpenBalloon();
                QVERIFY(w);
                prompt = w->findChild<QLabel*>("prompt")->text();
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
            QVERIFY(!MessageBalloon::OpenBalloon());
        }
        QTimer::singleShot(0, this,
                           [] { QTest::keyClick(MessageBalloon::OpenBalloon(), Qt::Key_Escape); });
        QCOMPARE(MessageBalloon().Show("Escape", code, "Parlavox", nullptr), escape);
        QTimer::singleShot(0, this, [] { MessageBalloon::OpenBalloon()->close(); });
        QCOMPARE(MessageBalloon().Show("Closed", code, "Parlavox", nullptr), escape);
    }

    void scriptedAnswerSkipsTheBalloon() {
        MessageBalloon::SetNextAnswer(MessageBalloon::No);
        QCOMPARE(MessageBalloon().Show("Quit?", 36, "Parlavox", nullptr), int(MessageBalloon::No));
        QVERIFY(!MessageBalloon::OpenBalloon());
    }
};

QTEST_MAIN(tst_agent_balloon)
#include "tst_agent_balloon.moc"
