// Reading aloud as the program does it (StopAll, Show, Play "read", Speak), for a short
// text and a long document: the time the calls take on the user-interface thread, the time
// to SpeakingStarted and to the first word heard (the player's clock has passed the first
// word's audio), then the memory while the long document is read for a while.
//   bench_agent_read_long [MEGABYTES] [SECONDS] [ROUNDS]
#include "SpeechPlayer.h"
#include "platform/agent/Agent.h"
#include "platform/agent/AgentCharacter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace platform::agent;

namespace {

// Prefixed to both the short and the long text, so every round starts with the same markup.
const char* const Tags = "\\Spd=150\\\\Pit=85\\\\Vol=65535\\";

// Repeats the paragraph until the text holds at least megabytes times 1,048,576 UTF-16 units,
// overshooting by less than one paragraph, which the reserve already covers so the string never
// regrows. Ten gives at least 10,485,760 units.
QString Document(int megabytes) {
    const QString paragraph = QStringLiteral(
        "The river wound slowly through the valley, and the travellers followed it for days. "
        "Nobody spoke much; the weather was fine, the road was dry, and the inns were kind.\n");
    QString text;
    text.reserve(qsizetype(megabytes) * 1024 * 1024 + paragraph.size());
    while (text.size() < qsizetype(megabytes) * 1024 * 1024)
        text += paragraph;
    return text;
}

// Resident memory in kB from the Linux /proc status file, or -1 when the file or its VmRSS line is
// missing; a line reading "VmRSS:   12345 kB" gives 12345.
long RssKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs a local event loop for ms milliseconds so signals and timers keep being delivered while the
// benchmark waits.
void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Times {
    std::vector<double> calls, started, heard;
};

// Takes a copy so sorting leaves the caller's samples alone; an even count picks the upper middle,
// giving 3 from {1, 2, 3, 4}, and an empty list gives -1.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

void ReadOnce(AgentCharacter& c, const QString& text, Times& t) {
    QElapsedTimer clock;
    double started = -1, heard = -1;
    QEventLoop loop;
    auto a = QObject::connect(&c, &AgentCharacter::SpeakingStarted, &loop,
                              [&] { started = clock.nsecsElapsed() / 1e6; });
    auto b = QObject::connect(&c, &AgentCharacter::WordReached, &loop, [&] {
        heard = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    clock.start();
    c.StopAll();
    c.Show();
    c.Play("read");
    c.Speak(text);
    // Taken as soon as Speak returns and before the loop runs, so it measures only the time the
    // calls themselves take.
    t.calls.push_back(clock.nsecsElapsed() / 1e6);
    // Ends at the first WordReached or after five seconds; a signal that never arrived is recorded
    // as -1.
    loop.exec();
    QObject::disconnect(a);
    QObject::disconnect(b);
    t.started.push_back(started);
    t.heard.push_back(heard);
}

void Report(const char* what, const Times& t) {
    std::printf("%-12s calls %7.1f ms  to SpeakingStarted %7.1f ms  to first word heard %7.1f ms\n",
                what, Median(t.calls), Median(t.started), Median(t.heard));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 30;
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 5;

    SpeechPlayer::SetDeviceAllowed(false);
    Agent agent;
    agent.Characters().Load("ID", QStringLiteral(AGENT_CHARACTERS_DIR "/rodovo.acs"));
    auto character = agent.Characters().Character("ID");
    character->Show(true);
    Wait(100);

    const QString shortText = QString::fromLatin1(Tags) + "A short document to read aloud.";
    const QString longText = QString::fromLatin1(Tags) + Document(megabytes);
    std::printf("long text %d MB (%lld UTF-16 units), median of %d rounds, RSS %ld kB\n", megabytes,
                static_cast<long long>(longText.size()), rounds, RssKb());
    Times small, large;
    // Short and long alternate, so the long text is the last one spoken when the rounds end, and
    // the memory stage below measures it.
    for (int i = 0; i < rounds; ++i) {
        ReadOnce(*character, shortText, small);
        ReadOnce(*character, longText, large);
    }
    Report("short text", small);
    Report("long text", large);

    int words = 0;
    // Has no context object, so the counter stays connected for the rest of the run.
    QObject::connect(character.get(), &AgentCharacter::WordReached, [&] { ++words; });
    const long before = RssKb();
    // Prints every ten seconds up to SECONDS; with SECONDS below ten nothing is printed.
    for (int s = 10; s <= seconds; s += 10) {
        Wait(10000);
        std::printf("reading for %3d s: RSS %ld kB (%+ld kB), %d words shown, speaking %d\n", s,
                    RssKb(), RssKb() - before, words, int(character->IsSpeaking()));
    }
    character->StopAll();
    return 0;
}
