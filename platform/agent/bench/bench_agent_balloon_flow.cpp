// The balloon's layout per word while a long document is spoken: the kept layout
// (BalloonFlow) against laying the whole text out again (BalloonLayout), both modes.
//   bench_agent_balloon_flow [MEGABYTES] [WORDS]
#include "BalloonLayout.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace platform::agent;

int main(int argc, char** argv) {
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int words = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;
    const QString paragraph = QStringLiteral(
        "The river wound slowly through the valley, and the travellers followed it for days. "
        "Nobody spoke much; the weather was fine, the road was dry, and the inns were kind.\n");
    QString text;
    while (text.size() < qsizetype(megabytes) * 1024 * 1024)
        text += paragraph;
    // Word ends, as the speech reaches them.
    std::vector<qsizetype> ends;
    for (qsizetype i = 1; i < text.size() && int(ends.size()) < words; ++i)
        if (text[i] == u' ' && text[i - 1] != u' ')
            ends.push_back(i);
    std::printf("text %d MB, %zu words from the start\n", megabytes, ends.size());

    for (bool paced : {false, true}) {
        QElapsedTimer t;
        t.start();
        qsizetype sink = 0;
        BalloonFlow flow(text, 28, 4);
        for (qsizetype end : ends)
            sink += (paced ? flow.TailAt(end) : flow.PageAt(end)).size();
        const double flowUs = t.nsecsElapsed() / 1e3 / double(ends.size());
        // The whole-text functions, on a few words only: each costs the whole text.
        t.restart();
        const int few = 3;
        for (int i = 0; i < few; ++i) {
            const qsizetype end = ends[ends.size() / 2 + std::size_t(i)];
            sink += (paced ? BalloonLayout::Tail(BalloonLayout::Wrap(text.left(end), 28), 4)
                           : BalloonLayout::PageAt(text, 28, 4, int(end)))
                        .size();
        }
        const double wholeUs = t.nsecsElapsed() / 1e3 / few;
        std::printf("%-9s kept layout %8.2f us a word; whole-text layout %10.0f us a word "
                    "(at word %zu) [%lld]\n",
                    paced ? "auto-pace" : "paged", flowUs, wholeUs, ends.size() / 2,
                    static_cast<long long>(sink));
    }
    return 0;
}
