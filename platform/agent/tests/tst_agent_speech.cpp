// Real espeak-ng synthesis into memory: what the markup does to the audio, the word and
// phoneme marks, the voice list, and stopping a long text.
#include "SpeechEngine.h"
#include "SpeechMarkup.h"
#include "platform/NumberedError.h"
#include "platform/agent/AgentErrorNumbers.h"
#include "platform/agent/VoiceCatalog.h"

#include <QTest>
#include <cstdlib>

using namespace platform::agent;

namespace {

// Long enough to give each pitch measurement many voiced frames, and reused by the speed, volume
// and pitch tests so that only the leading tag differs.
const char* const Sentence = "The quick brown fox jumps over the lazy dog near the river bank.";

// Each call parses the markup and synthesizes it to completion before returning, so the job's
// samples and marks are final when the caller reads them.
std::shared_ptr<SpeechJob> Synthesize(const QString& markup) {
    return SpeechEngine::Instance().SynthesizeNow(ParseSpeechMarkup(markup.toStdString()), "en");
}

// Counts UTF-8 lead bytes and skips continuation bytes (10xxxxxx), giving code points rather than
// bytes: "héllo" is six bytes but five code points.
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Every byte of the spoken text with the settings it is spoken with, and whether each
// stretch says rightly where it stands in the balloon's text; parts are added in turn.
struct Spoken {
    std::string text;
    std::vector<SpeechSettings> settings;
    bool startsRight = true;
    void Add(const SpokenText& part) {
        // Segment positions are taken relative to the part, so the code points already collected
        // from earlier parts are the base each segment is checked against.
        const int offset = CodePoints(text);
        for (const SpeechSegment& segment : part.segments) {
            startsRight = startsRight && offset + segment.visibleStart == CodePoints(text);
            text += segment.text;
            // One settings entry per byte of the segment, so two results compare equal only if
            // every byte is spoken with the same settings, wherever the segments split.
            settings.insert(settings.end(), segment.text.size(), segment.settings);
        }
    }
};

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// The voice's average fundamental frequency in Hz, by autocorrelation over voiced frames.
double MeanPitch(const std::vector<std::int16_t>& s, int rate) {
    // Lags from rate/400 to rate/50 cover voices from 400 Hz down to 50 Hz; at a 22050 Hz rate
    // that is lags 55 to 441 over 1024-sample frames.
    const int frame = 1024, minLag = rate / 400, maxLag = rate / 50;
    double sum = 0;
    int frames = 0;
    // The bound leaves room for the longest lag, so s[at + i + lag] never reads past the end.
    for (std::size_t at = 0; at + frame + maxLag < s.size(); at += frame) {
        double energy = 0;
        for (int i = 0; i < frame; ++i)
            energy += double(s[at + i]) * s[at + i];
        // Frames whose mean square is under 1e6 (RMS under 1000) are treated as silence or
        // unvoiced sound and skipped.
        if (energy / frame < 1e6)
            continue;
        int best = 0;
        double bestScore = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double score = 0;
            for (int i = 0; i < frame; ++i)
                score += double(s[at + i]) * s[at + i + lag];
            if (score > bestScore) {
                bestScore = score;
                best = lag;
            }
        }
        if (best > 0) {
            // A best lag of 100 samples at 22050 Hz adds 220.5 Hz to the sum.
            sum += double(rate) / best;
            ++frames;
        }
    }
    // Returns 0 when no frame was loud enough, which would fail the ordering check in the pitch
    // test.
    return frames ? sum / frames : 0.0;
}

} // namespace

class tst_agent_speech : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Every later test needs a running engine, so a failure here stops the whole run early.
        QVERIFY2(SpeechEngine::Instance().Available(), "espeak-ng did not start");
    }

    void higherSpeedGivesShorterAudio() {
        const auto slow = Synthesize(QStringLiteral("\\Spd=100\\") + Sentence);
        const auto normal = Synthesize(QStringLiteral("\\Spd=150\\") + Sentence);
        const auto fast = Synthesize(QStringLiteral("\\Spd=300\\") + Sentence);
        QVERIFY(fast->SampleCount() > 0);
        QVERIFY(fast->SampleCount() < normal->SampleCount());
        QVERIFY(normal->SampleCount() < slow->SampleCount());
        // Doubling speed twice over (100 to 300) must cut the audio to under 60% of the slow
        // length, not merely shorten it.
        QVERIFY(double(fast->SampleCount()) < 0.6 * double(slow->SampleCount()));
    }

    void volumeScalesTheAudio() {
        const int full = Peak(Synthesize(QStringLiteral("\\Vol=65535\\") + Sentence)->Samples());
        const int third = Peak(Synthesize(QStringLiteral("\\Vol=19660\\") + Sentence)->Samples());
        // Zero volume must still produce audio of full length, only with every sample at zero.
        const auto silent = Synthesize(QStringLiteral("\\Vol=0\\") + Sentence);
        QVERIFY(silent->SampleCount() > 0);
        QCOMPARE(Peak(silent->Samples()), 0);
        QVERIFY(third > 0);
        // 19660 is about 30% of 65535, so the quieter peak must stay well below 60% of the full
        // one; the message prints both peaks on failure.
        QVERIFY2(third < full * 0.6, qPrintable(QStringLiteral("%1 vs %2").arg(third).arg(full)));
    }

    void higherPitchRaisesTheVoice() {
        const int rate = SpeechEngine::Instance().SampleRate();
        const double low =
            MeanPitch(Synthesize(QStringLiteral("\\Pit=50\\") + Sentence)->Samples(), rate);
        const double normal =
            MeanPitch(Synthesize(QStringLiteral("\\Pit=85\\") + Sentence)->Samples(), rate);
        const double high =
            MeanPitch(Synthesize(QStringLiteral("\\Pit=400\\") + Sentence)->Samples(), rate);
        // Only the order of the three mean pitches is checked, not their values in Hz.
        QVERIFY2(low < normal && normal < high,
                 qPrintable(QStringLiteral("%1 %2 %3 Hz").arg(low).arg(normal).arg(high)));
    }

    void tagsInsideTheTextChangeWhatFollows() {
        const auto plain = Synthesize(QStringLiteral("\\Spd=150\\one two three four five six"));
        const auto mixed =
            Synthesize(QStringLiteral("\\Spd=150\\one two three \\Spd=450\\four five six"));
        // Only the last three words are sped up, so the mixed text must come out shorter than the
        // same words at one speed throughout.
        QVERIFY(mixed->SampleCount() < plain->SampleCount());
    }

    void wordMarksPointAtTheVisibleText() {
        const QString visible = QStringLiteral("héllo wörld again");
        // Two tags directly in a row come before the words, so every mark must point past them
        // into the text the balloon shows.
        const auto job = Synthesize(QStringLiteral("\\Spd=150\\\\Vol=65535\\") + visible);
        QStringList words;
        std::int64_t last = -1;
        bool phonemes = false;
        for (const SpeechMark& m : job->Marks()) {
            // Phoneme marks are only counted as present; the word checks below use word marks
            // alone.
            if (m.kind == SpeechMark::Phoneme) {
                phonemes = true;
                continue;
            }
            // Word marks must come in sample order, and the last must fall inside the audio.
            QVERIFY(m.sample >= last);
            last = m.sample;
            // textStart and textEnd index the visible QString; the accented letters take two UTF-8
            // bytes each, so byte offsets would cut these words wrongly.
            words << visible.mid(m.textStart, m.textEnd - m.textStart);
        }
        QCOMPARE(words, QStringList({"héllo", "wörld", "again"}));
        QVERIFY(phonemes);
        QVERIFY(last < job->SampleCount());
    }

    // Marks of a text handed to the engine in pieces still point at the visible text.
    void wordMarksOfALongTextPointAtTheVisibleText() {
        const QString visible =
            QStringLiteral("héllo wörld") + QString(5000, u' ') + QStringLiteral("über alles");
        const auto job = Synthesize(QStringLiteral("\\Spd=450\\") + visible);
        QStringList words;
        for (const SpeechMark& m : job->Marks())
            if (m.kind == SpeechMark::Word)
                words << visible.mid(m.textStart, m.textEnd - m.textStart);
        QCOMPARE(words, QStringList({"héllo", "wörld", "über", "alles"}));
    }

    // Synthesis stays a limited time ahead of the player, drops what the player has
    // released and keeps counting positions from the start.
    // A long text is taken apart a part at a time while it is spoken; the parts must say
    // and show exactly what the whole does, wherever the cuts fall.
    void markupInPartsIsTheWhole_data() {
        QTest::addColumn<QString>("markup");
        // The speed changes mid-text and \Rst then returns the settings to their defaults before
        // "five six".
        QTest::newRow("tags between words")
            << "\\Spd=150\\\\Pit=85\\\\Vol=65535\\one two \\Spd=300\\three four\\Rst\\ five six";
        // Backslashes that do not form a known tag must stay in the spoken text, while \Pau and
        // \Vol around them still act as tags.
        QTest::newRow("backslashes that are text")
            << "C:\\new\\files and C:\\old\\ones \\Pau=100\\ are \\Vol=1\\ paths";
        QTest::newRow("tags only before the text")
            << "\\Spd=150\\\\Pit=85\\\\Vol=65535\\Hello there.";
        // A backslash word and an empty \Spd= value must not be taken for tags.
        QTest::newRow("text that looks like a tag first") << "\\Foo\\ bar \\Spd=\\";
        QTest::newRow("no spaces") << "abc\\Spd=200\\defghijklmnopqrstuvwxyz\\Vol=0\\ABCDEFG";
        // Forty "\x" pairs give a cutter many backslashes to choose from before the only real tag.
        QTest::newRow("backslashes all the way") << QString("\\x").repeated(40) + "\\Spd=100\\end";
        QTest::newRow("a tag at a line end") << "line one\n\\Spd=90\\line two\n\\Pit=300\\\nthree";
        QTest::newRow("characters in two halves")
            << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80 "
                                 "\\Pit=200\\\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    }
    // The whole markup is parsed once as the reference; then for each part size it is cut, parsed
    // part by part and compared with the reference by bytes, by per-byte settings and by where
    // each segment says it stands.
    void markupInPartsIsTheWhole() {
        QFETCH(QString, markup);
        Spoken whole;
        whole.Add(ParseSpeechMarkup(markup.toStdString()));
        QVERIFY(whole.startsRight);
        for (qsizetype partChars : {2, 3, 5, 8, 13, 50}) {
            Spoken parts;
            SpeechSettings settings;
            for (qsizetype from = 0; from < markup.size();) {
                // MarkupPartEnd picks where this part ends from roughly partChars characters on; a
                // result not past from would loop forever, hence the check.
                const qsizetype end = MarkupPartEnd(markup, from, partChars);
                QVERIFY(end > from);
                const SpokenText part =
                    ParseSpeechMarkup(markup.sliced(from, end - from).toStdString(), settings);
                parts.Add(part);
                settings = part.after;
                from = end;
            }
            QCOMPARE(parts.text, whole.text);
            QVERIFY(parts.settings == whole.settings);
            QVERIFY(parts.startsRight);
        }
        // The balloon's text, found without taking the markup apart where it can be.
        SpeechJob job(markup, "en", 0);
        job.Prepare();
        // The job's visible text must be the same text the parser spoke, with the tags removed.
        QCOMPARE(job.Visible().View().toString(), QString::fromStdString(whole.text));
    }

    void aLongTextIsSynthesisedAsThePlayerGoes() {
        QString text = QStringLiteral("\\Spd=450\\");
        for (int i = 0; i < 400; ++i)
            text += QStringLiteral("This is sentence number %1 of a very long document. ").arg(i);
        auto& engine = SpeechEngine::Instance();
        // The number of samples synthesis may run ahead of the player, for example 5 seconds at
        // 22050 Hz gives 110250.
        const std::int64_t ahead = std::int64_t(SpeechEngine::AheadSeconds) * engine.SampleRate();
        auto job = engine.Start(text, "en");
        // Synthesis runs in the background after Start returns, so the test polls for up to 20
        // seconds until the lead is reached.
        QTRY_VERIFY_WITH_TIMEOUT(job->SampleCount() >= ahead, 20000);
        QTest::qWait(300);
        // After a further 300 ms pause the count is read again to show synthesis stopped near the
        // limit instead of running on.
        const std::int64_t held = job->SampleCount();
        // One callback's worth past the limit at most, and it waits there.
        QVERIFY(held < ahead + engine.SampleRate());
        QVERIFY(!job->Done());
        // The leading \Spd tag is not part of the visible text, so it starts straight with the
        // first sentence.
        QVERIFY(job->Visible().View().startsWith(QStringLiteral("This is sentence number 0 ")));

        const auto marks = job->TakeMarks();
        QVERIFY(!marks.empty());
        // TakeMarks hands the marks over and empties the list, so a second call straight after has
        // nothing.
        QVERIFY(job->TakeMarks().empty());
        // Releasing up to the held count stands for the player having played that far, which lets
        // synthesis drop those samples and go on.
        job->Release(held);
        QTRY_VERIFY_WITH_TIMEOUT(job->SampleCount() > held + engine.SampleRate(), 20000);
        std::int16_t sample = 0;
        // Sample positions stay counted from the start of the text: position 0 is gone and yields
        // no sample, while position held is still there.
        QCOMPARE(job->CopySamples(0, &sample, 1), std::int64_t(0));
        QCOMPARE(job->CopySamples(held, &sample, 1), std::int64_t(1));
        // Dropping released samples keeps the buffer within the limit plus about two seconds, not
        // the whole text so far.
        QVERIFY(job->Samples().size() < std::size_t(ahead + 2 * engine.SampleRate()));
        const auto later = job->TakeMarks();
        QVERIFY(!later.empty());
        // Marks taken later continue from the earlier ones in both audio and text position.
        QVERIFY(later.front().sample >= marks.back().sample);
        QVERIFY(later.front().textStart >= marks.back().textStart);

        job->Cancel();
        QTRY_VERIFY_WITH_TIMEOUT(job->Done(), 2000);
    }

    void cancellingEndsALongTextAtOnce() {
        QString text = QStringLiteral("\\Spd=150\\");
        for (int i = 0; i < 400; ++i)
            text += QStringLiteral("This is sentence number %1 of a very long document. ").arg(i);
        auto& engine = SpeechEngine::Instance();
        // This overload starts from text already parsed, unlike the QString overload used above.
        auto job = engine.Start(ParseSpeechMarkup(text.toStdString()), "en");
        QTRY_VERIFY(job->SampleCount() > engine.SampleRate());
        job->Cancel();
        QTRY_VERIFY(job->Done());
        // 4000 words at 150 a minute are more than 26 minutes of audio.
        QVERIFY(job->SampleCount() < std::int64_t(engine.SampleRate()) * 60 * 5);
        // The engine is free for the next text, and nothing of the old one follows it.
        const auto next = Synthesize(QStringLiteral("next"));
        QVERIFY(next->SampleCount() > 0);
        // Under two seconds for one word shows none of the cancelled text's audio was left to
        // play.
        QVERIFY(next->SampleCount() < engine.SampleRate() * 2);
    }

    void voiceListNamesEachVoiceAndItsIdentifier() {
        VoiceCatalog voices;
        QVERIFY(voices.CountEngines() > 1);
        bool american = false;
        // Voice indices run from 1 to CountEngines inclusive, not from 0.
        for (int i = 1; i <= voices.CountEngines(); ++i) {
            QVERIFY(!voices.ModeName(i).isEmpty());
            QVERIFY(!voices.ModeName(i).contains(u'_'));
            // Each listed identifier must be one the speech engine can actually load.
            QVERIFY(SpeechEngine::Instance().HasVoice(voices.ModeID(i).toStdString()));
            american = american || voices.ModeID(i) == QLatin1String("gmw/en-US");
        }
        QVERIFY(american);
        // Index 0, a negative index and one past the end must each throw, not return an empty
        // identifier.
        for (int bad : {0, -1, voices.CountEngines() + 1}) {
            try {
                voices.ModeID(bad);
                QFAIL("no error for a voice index outside the list");
            } catch (const platform::NumberedError& e) {
                QCOMPARE(e.Number(), AgentErrorNumbers::InvalidIndex);
            }
        }
    }
};

// Runs the tests without a GUI application, since synthesis needs no window.
QTEST_GUILESS_MAIN(tst_agent_speech)
#include "tst_agent_speech.moc"
