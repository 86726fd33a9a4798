// Reader page timings (run by hand, not a test):
//   - opening a 10 MB text file and a 10 MB RTF file into the preview, from the press of
//     "&Open Document" to the preview painted with the document (target under 1 s);
//   - from the press of "&Read" to the character starting to speak (target 150 ms), and to
//     that first word marked in the preview.
// Usage: reader_bench [runs]   (QT_QPA_PLATFORM=offscreen or a display; an espeak-ng voice
// and the shipped character are needed for the reading part).
#include "core/Preferences.h"
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "shell/Form1.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/richtext/RichTextBox.h"
#include "shell/clsPages.h"
#include "speech/AgentHost.h"
#include "speech/OpenDialog.h"
#include "speech/SpokenWordMark.h"
#include "speech/VoiceList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kTargetBytes = 10 * 1024 * 1024;

QByteArray Paragraph(int n) {
    return "Paragraph " + QByteArray::number(n) +
           ": the quick brown fox jumps over the lazy dog, caf\xC3\xA9 cr\xC3\xA8me "
           "br\xC3\xBBl\xC3\xA9"
           "e, and a few more words to make a line of ordinary length.\r\n";
}

QByteArray TextFile() {
    QByteArray bytes;
    bytes.reserve(kTargetBytes + 200);
    for (int n = 0; bytes.size() < kTargetBytes; ++n)
        bytes += Paragraph(n);
    return bytes;
}

QByteArray RtfFile() {
    QByteArray bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
                       "{\\f1\\froman Times New Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                       "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    bytes.reserve(kTargetBytes + 400);
    for (int n = 0; bytes.size() < kTargetBytes; ++n)
        bytes += "\\b Paragraph " + QByteArray::number(n) +
                 "\\b0 : the quick brown fox \\i jumps\\i0  over the \\cf1 lazy\\cf0  dog, "
                 "caf\\'e9 cr\\'e8me br\\'fbl\\'e9e, and a few more words.\\par\r\n";
    return bytes + "}";
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// From the press of "&Open Document" to the preview painted.
double OpenMs(Form1& form, int option, const QString& path) {
    form.Reader->Option1.value(option)->setChecked(true);
    form.Reader->Option1_Click(option);
    form.Reader->RTB1->clear();
    QCoreApplication::processEvents();
    OpenDialog::SetAnswerer([path](const QString&) { return path; });
    QElapsedTimer timer;
    timer.start();
    form.Reader->Corvel6_Click(0);
    form.Reader->RTB1->viewport()->repaint();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// From the press of "&Read" to the character's first word heard (the balloon shows it as
// its sound starts; seen at the character's next frame, so up to a frame late), and to
// that word marked in the preview (`marked`, -1 when it was not).
double ReadMs(Form1& form, double* marked) {
    platform::agent::AgentCharacter& character = AgentHost::CurrentCharacter();
    QEventLoop loop;
    double heard = -1;
    *marked = -1;
    QElapsedTimer timer;
    const auto connection = QObject::connect(
        &character, &platform::agent::AgentCharacter::WordReached, &loop, [&](int) {
            if (heard < 0)
                heard = timer.nsecsElapsed() / 1e6;
            loop.quit();
        });
    const auto marking =
        QObject::connect(&SpokenWordMark::Of(&form), &SpokenWordMark::Marked, &loop, [&] {
            if (*marked < 0)
                *marked = timer.nsecsElapsed() / 1e6;
        });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    timer.start();
    form.Reader->Corvel6_Click(1);
    if (qEnvironmentVariableIsSet("READER_BENCH_TRACE"))
        std::printf("    Read handled in %.1f ms\n", timer.nsecsElapsed() / 1e6);
    if (heard < 0)
        loop.exec();
    // The mark follows in the same frame as the word: done once the loop is left.
    QObject::disconnect(connection);
    QObject::disconnect(marking);
    form.Reader->Corvel6_Click(2);
    return heard;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const QString chars = home.path() + "/data/speaking-agent/chars/";
    QDir().mkpath(chars);
    QFile::copy(QCoreApplication::applicationDirPath() + "/data/updates/rodovo.acs",
                chars + "rodovo.acs");
    const QString folder = home.path() + "/config/Quillmere/Parlavox/";
    QDir().mkpath(folder);
    modMain::SettingsPath = folder + "settings.ini";
    modSettings::WriteDefaultSettings();

    Form1 form;
    form.Form_Load();
    modMain::SetAgentMessenger({[] { return QStringLiteral("0"); }, {}});
    form.show();
    form.Pages->ShowPage(3);
    QCoreApplication::processEvents();

    QTemporaryDir dir;
    const QString text = Write(dir, "big.txt", TextFile());
    const QString rtf = Write(dir, "big.rtf", RtfFile());
    std::printf("text file %.1f MB, RTF file %.1f MB, %d runs, medians:\n",
                QFileInfo(text).size() / 1048576.0, QFileInfo(rtf).size() / 1048576.0, runs);

    std::vector<double> textMs, rtfMs, readMs;
    for (int i = 0; i < runs; ++i) {
        textMs.push_back(OpenMs(form, 0, text));
        rtfMs.push_back(OpenMs(form, 1, rtf));
    }
    std::printf("  open 10 MB text file to first display: %8.1f ms (target < 1000)\n",
                Median(textMs));
    std::printf("  open 10 MB RTF file to first display:  %8.1f ms (target < 1000)\n",
                Median(rtfMs));
    {
        // The rest of a long document loads between events: how long, and how long the
        // window waits for its events meanwhile.
        OpenMs(form, 1, rtf);
        QElapsedTimer timer;
        timer.start();
        qint64 last = 0, longest = 0;
        while (form.Reader->RTB1->Loading()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const qint64 now = timer.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        }
        std::printf(
            "  RTF rest loaded in the background:     %8lld ms, longest wait for events %lld ms\n",
            static_cast<long long>(timer.elapsed()), static_cast<long long>(longest));
    }

    if (!VoiceList::HasEngine(form.Options->txtTTS)) {
        std::printf("  read: no speech engine installed, not measured\n");
        AgentHost::DestroyAgent1();
        return 0;
    }
    // A short document, then the 10 MB one: reading starts with the first words either way,
    // whether the long one is still loading or loaded.
    const QString small = Write(dir, "small.txt", "A short document to read aloud.");
    const struct {
        int option;
        QString path;
        bool loaded;
        const char* name;
    } reads[] = {{0, small, false, "short text"},
                 {0, text, false, "10 MB text, loading"},
                 {0, text, true, "10 MB text, loaded"},
                 {1, rtf, true, "10 MB RTF, loaded"}};
    for (const auto& read : reads) {
        OpenMs(form, read.option, read.path);
        while (read.loaded && form.Reader->RTB1->Loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // With the word mark off (reading alone) and on, run in turns so that both meet
        // the same load.
        std::vector<double> offMs, markedMs;
        readMs.clear();
        for (int i = 0; i < runs; ++i) {
            double marked = -1;
            Preferences::SetMarkSpokenWord(false);
            offMs.push_back(ReadMs(form, &marked));
            Preferences::SetMarkSpokenWord(true);
            readMs.push_back(ReadMs(form, &marked));
            markedMs.push_back(marked);
        }
        std::printf("  Read to first word heard (%s): %8.1f ms (target < 150; first %.1f ms)\n",
                    read.name, Median(readMs), readMs.front());
        std::printf("    and marked in the preview:  %8.1f ms (-1: not marked); with the mark off "
                    "heard at %.1f ms\n",
                    Median(markedMs), Median(offMs));
    }
    // The character goes before the application does.
    AgentHost::DestroyAgent1();
    return 0;
}
