// How soon speaking starts after Speak for a short sentence: the time to the first
// synthesised audio, and the time until the character shows the first word (which follows
// the audio clock). Compared with the espeak-ng command writing its first audio bytes.
//   bench_agent_speak_start [ROUNDS]
#include "SpeechEngine.h"
#include "SpeechMarkup.h"
#include "SpeechPlayer.h"
#include "platform/agent/Agent.h"
#include "platform/agent/AgentCharacter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace platform::agent;

namespace {

const char* const Sentence = "\\Spd=150\\\\Pit=85\\\\Vol=65535\\Good morning, how are you today?";

// Sorts its own copy. With 20 samples the median is index 10 and the 95th percentile index 19,
// which is also the maximum; ROUNDS is at least three, so the vector is never empty here.
void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %6.1f ms  p95 %6.1f ms  max %6.1f ms\n", what, ms[ms.size() / 2],
                ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 20;

    QElapsedTimer cold;
    // Only the first Instance call falls inside this timer; every round below reuses the same
    // engine reference.
    cold.start();
    SpeechEngine& engine = SpeechEngine::Instance();
    std::printf("engine start (once per process): %.1f ms, %zu voices\n", cold.nsecsElapsed() / 1e6,
                engine.Voices().size());

    std::vector<double> firstAudio;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        auto job = engine.Start(ParseSpeechMarkup(Sentence), "gmw/en-US");
        // Polls every 200 microseconds until the job has produced a sample or finished; a job that
        // ends without any sample still has its time recorded.
        while (job->SampleCount() == 0 && !job->Done())
            QThread::usleep(200);
        firstAudio.push_back(t.nsecsElapsed() / 1e6);
        // Cancels and waits for the job to finish so the next round never overlaps it.
        job->Cancel();
        while (!job->Done())
            QThread::usleep(200);
    }
    Report("Speak -> first audio synthesised", firstAudio);

    SpeechPlayer::SetDeviceAllowed(false);
    Agent agent;
    agent.Characters().Load("ID", QStringLiteral(AGENT_CHARACTERS_DIR "/rodovo.acs"));
    auto character = agent.Characters().Character("ID");
    character->Show(true);
    std::vector<double> firstWord;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        QEventLoop loop;
        auto c = QObject::connect(character.get(), &AgentCharacter::WordReached, &loop,
                                  [&] { loop.quit(); });
        t.start();
        character->Speak(Sentence);
        loop.exec();
        firstWord.push_back(t.nsecsElapsed() / 1e6);
        QObject::disconnect(c);
        // Stops the character after every first word, so each round's Speak begins from a stopped
        // character.
        character->StopAll();
    }
    Report("Speak -> first word shown (character)", firstWord);

    std::vector<double> peer;
    // The command-line peer runs at most ten times, however many rounds are asked for.
    for (int i = 0; i < std::min(rounds, 10); ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start("espeak-ng", {"--stdout", "-v", "en-us", "Good morning, how are you today?"});
        // Waits until at least 100 bytes of the command's standard output have arrived, or until a
        // two-second wait brings nothing new.
        while (p.bytesAvailable() < 100 && p.waitForReadyRead(2000)) {
        }
        peer.push_back(t.nsecsElapsed() / 1e6);
        p.waitForFinished();
    }
    Report("peer: espeak-ng command, first audio bytes", peer);
    return 0;
}
