// The character component through its public operations: loading and its errors, the
// request queue, speaking, stopping, and the word balloon in each style.
#include "SpeechPlayer.h"
#include "platform/NumberedError.h"
#include "platform/agent/Agent.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/AgentErrorNumbers.h"
#include "platform/agent/CharacterFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace platform::agent;
namespace Err = platform::agent::AgentErrorNumbers;

namespace {

const QString Shipped = QStringLiteral(AGENT_CHARACTERS_DIR);

// Returns the number of the NumberedError the action raised, or 0 when it raised none; other
// exceptions pass through.
long ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::NumberedError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

class tst_agent_character : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    QString folder_;

private slots:
    void initTestCase() {
        // The silent path keeps speech timing the same on machines with and without an output
        // device.
        SpeechPlayer::SetDeviceAllowed(false);
        // The user's data folder is pointed at a temporary directory, so the character folder
        // found lies inside it.
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        // Characters installed on this machine are not part of these tests.
        qputenv("XDG_DATA_DIRS", (home_.path() + "/no-shared").toUtf8());
        folder_ = CharacterFolder::Path();
        QCOMPARE(folder_, home_.path() + QStringLiteral("/speaking-agent/chars/"));
    }

    void init() {
        // Each test starts from a folder holding only rodovo, under a name in mixed case so that
        // lookups must ignore case.
        QDir(folder_).removeRecursively();
        QVERIFY(QDir().mkpath(folder_));
        QVERIFY(QFile::copy(Shipped + "/rodovo.acs", folder_ + "RoDoVo.ACS"));
    }

    void loadErrors_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<long>("number");
        // Each row names what is passed to Load and the error number it must raise.
        QTest::newRow("missing file") << "merlinus.acs" << Err::FileNotFound;
        QTest::newRow("missing folder") << "gone/rodovo.acs" << Err::PathNotFound;
        QTest::newRow("missing full path") << "/nonexistent/dir/rodovo.acs" << Err::PathNotFound;
        QTest::newRow("no name") << "" << Err::FileNotFound;
        QTest::newRow("damaged") << "damaged.acs" << Err::InvalidData;
        QTest::newRow("empty file") << "empty.acs" << Err::InvalidData;
        QTest::newRow("folder named like a character") << "folder.acs" << Err::FileNotFound;
    }
    void loadErrors() {
        QFETCH(QString, file);
        QFETCH(long, number);
        QFile damaged(folder_ + "damaged.acs");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        QFile rodovo(Shipped + "/rodovo.acs");
        QVERIFY(rodovo.open(QIODevice::ReadOnly));
        QByteArray bytes = rodovo.readAll();
        // One byte flipped in the middle leaves the size right but the contents wrong, so the load
        // reports invalid data.
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
        damaged.write(bytes);
        damaged.close();
        QFile(folder_ + "empty.acs").open(QIODevice::WriteOnly);
        // A directory with a character's file name must be treated as no file at all.
        QDir(folder_).mkdir("folder.acs");

        Agent agent;
        QCOMPARE(ErrorOf([&] { agent.Characters().Load("ID", file); }), number);
        // A failed load must leave no character behind.
        QCOMPARE(agent.Characters().Count(), 0);
    }

    void missingCharacterFolderIsAMissingPath() {
        QDir(folder_).removeRecursively();
        Agent agent;
        QCOMPARE(ErrorOf([&] { agent.Characters().Load("ID", "rodovo.acs"); }), Err::PathNotFound);
    }

    void requestErrors() {
        Agent agent;
        auto& chars = agent.Characters();
        QCOMPARE(ErrorOf([&] { chars.Unload("ID"); }), Err::NotLoaded);
        QCOMPARE(ErrorOf([&] { chars.Character("ID"); }), Err::NotLoaded);
        chars.Load("ID", "rodovo.acs");
        // Ids ignore case, so "id" clashes with "ID" and "Id" finds it.
        QCOMPARE(ErrorOf([&] { chars.Load("id", "rodovo.acs"); }), Err::IdInUse);
        auto character = chars.Character("Id");
        QCOMPARE(ErrorOf([&] { character->Play("dance"); }), Err::RequestFailed);
        QCOMPARE(ErrorOf([&] { character->SetTTSModeID("{not-a-voice}"); }), Err::RequestFailed);
        QCOMPARE(ErrorOf([&] { character->SetTTSModeID("{}"); }), Err::RequestFailed);
        // Animation names ignore case, so "READ" plays the read animation.
        QCOMPARE(ErrorOf([&] { character->Play("READ"); }), 0L);
        chars.Unload("ID");
        // The handle outlives the unload, but any request through it raises ObjectNotSet.
        QCOMPARE(ErrorOf([&] { character->MoveTo(1, 1); }), Err::ObjectNotSet);
        QCOMPARE(ErrorOf([&] { character->Speak("x"); }), Err::ObjectNotSet);
        QCOMPARE(ErrorOf([&] { chars.Unload("ID"); }), Err::NotLoaded);
    }

    void loadsByNameWithoutRegardToCaseOrExtension() {
        Agent agent;
        agent.Characters().Load("ID", "rodovo");
        auto c = agent.Characters().Character("ID");
        QCOMPARE(c->Name(), QStringLiteral("Rodovo"));
        QVERIFY(c->AnimationNames().contains("read"));
        // The voice id is reported in braces, and an id set without them gains them.
        QCOMPARE(c->TTSModeID(), QStringLiteral("{gmw/en-US}"));
        c->SetTTSModeID("gmw/en");
        QCOMPARE(c->TTSModeID(), QStringLiteral("{gmw/en}"));
    }

    // The user's folder first, then each shared data folder in order; a relative entry is
    // passed over, and on a name found twice the earlier folder's file is the one.
    void sharedFoldersComeAfterTheUsersOwn() {
        QTemporaryDir shared;
        const QString first = shared.path() + "/first/speaking-agent/chars/";
        const QString second = shared.path() + "/second/speaking-agent/chars/";
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
        QVERIFY(QFile::copy(Shipped + "/marla.acs", first + "marla.acs"));
        QVERIFY(QFile::copy(Shipped + "/bolt.acs", second + "bolt.acs"));
        // A rodovo.acs in a later folder is hidden by the user's own rodovo.
        QVERIFY(QFile::copy(Shipped + "/bolt.acs", second + "rodovo.acs")); // a clash
        // Names clash without regard to case, so this Marla.acs is hidden by the first folder's
        // marla.acs.
        QVERIFY(QFile::copy(Shipped + "/bolt.acs", second + "Marla.acs"));  // another one
        const QByteArray saved = qgetenv("XDG_DATA_DIRS");
        qputenv(
            "XDG_DATA_DIRS",
            ("relative/share:" + shared.path() + "/first:" + shared.path() + "/second/").toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_DIRS", saved); });

        QCOMPARE(CharacterFolder::SearchPath(), (QStringList{folder_, first, second}));
        QStringList listed = CharacterFolder::List();
        listed.sort();
        // One file for each name, taken from the earliest folder that has it.
        QStringList expected = {second + "bolt.acs", first + "marla.acs", folder_ + "RoDoVo.ACS"};
        expected.sort();
        QCOMPARE(listed, expected);
        QCOMPARE(CharacterFolder::Find("MARLA"), first + "marla.acs");
        QCOMPARE(CharacterFolder::Find("rodovo.acs"), folder_ + "RoDoVo.ACS");
        // A name found nowhere gives an empty string instead of an error.
        QCOMPARE(CharacterFolder::Find("merlinus"), QString());

        Agent agent;
        agent.Characters().Load("A", "bolt");
        QCOMPARE(agent.Characters().Character("A")->Name(), QStringLiteral("Bolt"));
        agent.Characters().Load("B", "rodovo");
        QCOMPARE(agent.Characters().Character("B")->Name(), QStringLiteral("Rodovo"));
        QCOMPARE(ErrorOf([&] { agent.Characters().Load("C", "merlinus"); }), Err::FileNotFound);
        // Without the user's folder the shared ones still hold the folder part.
        QDir(folder_).removeRecursively();
        // With the user's folder gone, the shared folders still count as existing folders, so a
        // missing name stays FileNotFound instead of PathNotFound.
        QCOMPARE(ErrorOf([&] { agent.Characters().Load("C", "merlinus"); }), Err::FileNotFound);
        QCOMPARE(ErrorOf([&] { agent.Characters().Load("C", "gone/x.acs"); }), Err::PathNotFound);
    }

    void showAndHideFastAndAnimated() {
        Agent agent;
        agent.Characters().Load("ID", "rodovo");
        auto c = agent.Characters().Character("ID");
        c->MoveTo(30, 400);
        QCOMPARE(c->Position(), QPoint(30, 400));
        QVERIFY(!c->Visible());
        // Show(true) and Hide(true) take effect at once; without the argument the show animation
        // plays.
        c->Show(true);
        QVERIFY(c->Visible());
        c->Hide(true);
        QVERIFY(!c->Visible());
        c->Show();
        QVERIFY(c->Visible());
        QCOMPARE(c->CurrentAnimation(), QStringLiteral("show"));
        QSignalSpy done(c.get(), &AgentCharacter::RequestsDone);
        c->Hide();
        // An animated hide leaves the character visible until its requests are done.
        QVERIFY(c->Visible());
        QVERIFY(done.wait());
        QVERIFY(!c->Visible());
    }

    void turnOffSpeaksOffScreen() {
        Agent agent;
        agent.Characters().Load("ID", Shipped + "/TURNOFF.acs");
        auto c = agent.Characters().Character("ID");
        // A character placed wholly off screen still plays and speaks.
        c->MoveTo(-100, -100);
        c->Show();
        QCOMPARE(c->Position(), QPoint(-100, -100));
        QVERIFY(c->Geometry().right() < 0 && c->Geometry().bottom() < 0);
        QSignalSpy finished(c.get(), &AgentCharacter::SpeakingFinished);
        c->Play("read");
        // The top speed keeps the wait short.
        c->Speak("\\Spd=450\\Still speaking.");
        QTRY_VERIFY(c->IsSpeaking());
        // No reading-aloud animation in this character: it speaks as after any request.
        QCOMPARE(c->CurrentAnimation(), QStringLiteral("speak"));
        QVERIFY(finished.wait(10000));
    }

    void speakingIsQueuedAndStopAllEndsItAtOnce() {
        Agent agent;
        agent.Characters().Load("ID", "rodovo");
        auto c = agent.Characters().Character("ID");
        c->MoveTo(30, 400);
        // Program defaults followed by about 200 sentences: too long to finish before the stop.
        QString text = QStringLiteral("\\Spd=150\\\\Pit=85\\\\Vol=65535\\");
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("Sentence %1 of a long document to be read. ").arg(i);
        QSignalSpy started(c.get(), &AgentCharacter::SpeakingStarted);
        QSignalSpy finished(c.get(), &AgentCharacter::SpeakingFinished);
        // StopAll on an empty queue must do nothing harmful.
        c->StopAll();
        c->Show();
        c->Play("read");
        c->Speak(text);
        // Returned at once: the show animation runs, reading and speaking wait their turn.
        QCOMPARE(c->CurrentAnimation(), QStringLiteral("show"));
        // The read and the speak wait behind the running show.
        QCOMPARE(c->QueuedRequests(), 2);
        QVERIFY(!c->IsSpeaking());
        QVERIFY(started.wait(5000));
        QVERIFY(c->IsSpeaking());
        // Right after the read gesture it goes on reading from its book.
        QCOMPARE(c->CurrentAnimation(), QStringLiteral("readaloud"));
        QTRY_VERIFY(c->Balloon().Visible());
        int widest = 0;
        // The mouth is sampled every 5 ms; opening past 40 shows the silent clock drives the mouth
        // as a device would.
        QTimer probe;
        connect(&probe, &QTimer::timeout, this,
                [&] { widest = std::max(widest, c->MouthOpening()); });
        probe.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(widest > 40, 5000);

        c->StopAll();
        QVERIFY(!c->IsSpeaking());
        QVERIFY(!c->IsBusy());
        QCOMPARE(c->QueuedRequests(), 0);
        QCOMPARE(c->MouthOpening(), 0);
        QVERIFY(!c->Balloon().Visible());
        // A stop ends the speech with one SpeakingFinished, not none.
        QCOMPARE(finished.count(), 1);
        QVERIFY(c->Visible());

        // A new text after a stop is spoken from its start.
        c->Speak("\\Spd=450\\Again.");
        QVERIFY(c->IsSpeaking());
        QCOMPARE(c->CurrentAnimation(), QStringLiteral("speak"));
        QVERIFY(finished.wait(10000));
    }

    void balloonFollowsItsStyle_data() {
        // Each row gives a balloon style and the lines, characters per line and visibility it must
        // produce.
        QTest::addColumn<quint32>("style");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("chars");
        QTest::addColumn<bool>("shown");
        QTest::newRow("off") << quint32(0x021C0000) << 2 << 28 << false;
        QTest::newRow("default") << quint32(0x041C000D) << 4 << 28 << true;
        QTest::newRow("horizontal") << quint32(0x0850000D) << 8 << 80 << true;
        QTest::newRow("vertical") << quint32(0x1C1C000D) << 28 << 28 << true;
    }
    void balloonFollowsItsStyle() {
        QFETCH(quint32, style);
        QFETCH(int, lines);
        QFETCH(int, chars);
        QFETCH(bool, shown);
        Agent agent;
        agent.Characters().Load("ID", "rodovo");
        auto c = agent.Characters().Character("ID");
        c->Balloon().SetStyle(style);
        QCOMPARE(c->Balloon().Style(), style);
        QCOMPARE(c->Balloon().NumberOfLines(), lines);
        QCOMPARE(c->Balloon().CharsPerLine(), chars);
        c->MoveTo(30, 400);
        c->Show(true);
        const QString text = QStringLiteral("One two three four five six seven eight nine ten "
                                            "eleven twelve thirteen fourteen fifteen sixteen.");
        bool seen = false;
        int most = 0;
        QSignalSpy finished(c.get(), &AgentCharacter::SpeakingFinished);
        // Each word reached checks that the balloon's shown lines fit the style's width and count.
        connect(c.get(), &AgentCharacter::WordReached, this, [&] {
            seen = seen || c->Balloon().Visible();
            const QStringList shownLines = c->Balloon().ShownText().split(u'\n');
            most = std::max(most, int(shownLines.size()));
            for (const QString& line : shownLines)
                QVERIFY(line.size() <= chars);
        });
        c->Speak("\\Spd=450\\" + text);
        QVERIFY(finished.wait(15000));
        QCOMPARE(seen, shown);
        QVERIFY(most <= lines);
        if (!shown)
            return;
        // Auto-pace ends on the last words; auto-hide takes the balloon away after a while.
        QVERIFY(c->Balloon().ShownText().endsWith(QStringLiteral("sixteen.")));
        QVERIFY(c->Balloon().Visible());
        // The balloon disappears within four seconds of the speech ending.
        QTRY_VERIFY_WITH_TIMEOUT(!c->Balloon().Visible(), 4000);
    }

    // Each word heard comes with its span in the visible text (the spoken text without its
    // tags, SpokenText), in order, ending where the text is revealed to: whether tags stand
    // inside the text or characters take two UTF-16 units.
    void wordsSpokenSpanTheVisibleText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("leading tags only") << "Alpha beta gamma delta."
                                           << QStringList{"Alpha", "beta", "gamma", "delta"};
        QTest::newRow("a tag inside") << "Alpha beta \\Pit=120\\gamma delta."
                                      << QStringList{"Alpha", "beta", "gamma", "delta"};
        QTest::newRow("surrogate pairs")
            << QString::fromUtf8("Alpha \xF0\x9D\x90\x81" "eta gamma delta.")
            << QStringList{"Alpha", QString::fromUtf8("\xF0\x9D\x90\x81" "eta"), "gamma", "delta"};
    }
    void wordsSpokenSpanTheVisibleText() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        Agent agent;
        agent.Characters().Load("ID", "rodovo");
        auto c = agent.Characters().Character("ID");
        QStringList heard;
        int reached = -1;
        // WordReached comes before WordSpoken for the same word, so end must equal the last end
        // reached.
        connect(c.get(), &AgentCharacter::WordReached, this, [&](int end) { reached = end; });
        connect(c.get(), &AgentCharacter::WordSpoken, this, [&](int start, int end) {
            QCOMPARE(end, reached);
            qsizetype from = -1;
            // SpokenText returns the whole owning string and sets from to where the visible text
            // begins in it, so word offsets are added to from.
            const QString spoken = c->SpokenText(&from);
            QVERIFY(from >= 0 && start <= end && from + end <= spoken.size());
            // Full stops are removed so a word heard with its stop matches the expected word.
            heard << spoken.mid(from + start, end - start).remove(u'.');
        });
        QSignalSpy finished(c.get(), &AgentCharacter::SpeakingFinished);
        c->Speak("\\Spd=300\\" + text);
        QVERIFY(finished.wait(15000));
        QVERIFY2(heard.size() >= 2, qPrintable(heard.join(u',')));
        qsizetype next = 0;
        // Words must come in order, though some may be skipped, since each is searched for after
        // the last one matched.
        for (const QString& word : heard) {
            const qsizetype at = words.indexOf(word, next);
            QVERIFY2(at >= 0, qPrintable(heard.join(u',')));
            next = at + 1;
        }
        qsizetype from = 0;
        // Once speaking has finished there is no spoken text left.
        QVERIFY(c->SpokenText(&from).isEmpty());
    }

    void balloonWithoutPaceOrHideShowsTheWholePageAndStays() {
        Agent agent;
        agent.Characters().Load("ID", "rodovo");
        auto c = agent.Characters().Character("ID");
        c->Balloon().SetStyle(0x021C0001);
        c->MoveTo(30, 400);
        c->Show(true);
        QSignalSpy finished(c.get(), &AgentCharacter::SpeakingFinished);
        // This style shows the whole page as soon as speech starts, with no pacing.
        c->Speak("\\Spd=450\\All of this at once.");
        QVERIFY(c->Balloon().Visible());
        QCOMPARE(c->Balloon().ShownText(), QStringLiteral("All of this at once."));
        QVERIFY(finished.wait(10000));
        // Waiting long after the end shows that this style never hides the balloon by itself.
        QTest::qWait(1800);
        QVERIFY(c->Balloon().Visible());
    }
};

QTEST_MAIN(tst_agent_character)
#include "tst_agent_character.moc"
