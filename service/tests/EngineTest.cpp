// The engines with real Apertium pipelines and with stand-in stages that die or hang.

#include "EnginePool.h"
#include "TextLimits.h"
#include "Translator.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace pvservice;

namespace {

// Reads the kernel's command name, which is cut to 15 characters; the tests therefore compare only
// its start.
std::string comm(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

bool gone(pid_t pid) {
    // Signal 0 only checks existence. It succeeds while a process or its unreaped zombie exists,
    // so true means the process has been reaped.
    return kill(pid, 0) != 0;
}

Translator::Options quickOptions() {
    Translator::Options o;
    // Short enough that an idle pipeline ends well inside the test's ten-second poll.
    o.engineIdle = std::chrono::milliseconds(1500);
    return o;
}

const LanguagePair& pair(const char* code) {
    return *FindPair(code);
}

// A stage that answers each NUL-ended block with itself, ends on "die" without answering,
// and on "hang" creates the file `hangMark` and hangs.
ChildProcess::Argv echo(const std::string& hangMark = "/dev/null") {
    // read -d '' takes NUL-ended blocks and printf writes each back with a NUL. The mark file
    // tells the test the stage has reached the hang; by default it goes to /dev/null.
    return {"bash", "-c",
            "while IFS= read -r -d '' b; do [ \"$b\" = die ] && exit 0; [ \"$b\" = hang ] && "
            "{ : >'" +
                hangMark + "'; sleep 60; }; printf '%s\\0' \"$b\"; done"};
}
// Passes blocks on and, at the end of its input, writes one more NUL, as an Apertium
// stage flushes on its way out.
const ChildProcess::Argv FlushAtEnd = {
    "bash", "-c", "while IFS= read -r -d '' b; do printf '%s\\0' \"$b\"; done; printf '\\0'"};

} // namespace

TEST(Engines, StartAtTheFirstRequestAndStopWhenIdle) {
    Translator translator(quickOptions());
    ASSERT_TRUE(translator.Missing().empty());
    EXPECT_EQ(translator.Counts().running, 0u);
    EXPECT_TRUE(translator.PipelinePids().empty());

    const TranslationOutcome first = translator.Translate(pair("en_es"), "The house is big.");
    EXPECT_EQ(first.status, 200);
    EXPECT_NE(first.text.find("casa"), std::string::npos) << first.text;
    EngineCounts counts = translator.Counts();
    EXPECT_EQ(counts.starts, 1u);
    EXPECT_EQ(counts.running, 1u);
    const std::vector<pid_t> pids = translator.PipelinePids();
    // pids.front() is the first stage of the pipeline, its analyser.
    ASSERT_GE(pids.size(), 10u); // every stage of eng-spa
    EXPECT_EQ(comm(pids.front()), "lt-proc");

    // Unused past its idle time, the pipeline ends with all its stages.
    const auto allGone = [&] {
        return translator.Counts().running == 0 &&
               std::all_of(pids.begin(), pids.end(), [](pid_t p) { return gone(p); });
    };
    // Polls up to 200 times at 50 ms, 10 seconds in all.
    for (int i = 0; i < 200 && !allGone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(allGone());

    const TranslationOutcome again = translator.Translate(pair("en_es"), "The house is big.");
    EXPECT_NE(again.text.find("casa"), std::string::npos) << again.text;
    counts = translator.Counts();
    EXPECT_EQ(counts.starts, 2u);
    EXPECT_EQ(counts.restarts, 0u); // stopped for being idle is not a failure

    // Through Spanish: both directions start, the second while the first translates.
    const TranslationOutcome pivot = translator.Translate(pair("en_fr"), "The house is big.");
    EXPECT_EQ(pivot.status, 200);
    EXPECT_NE(pivot.text.find("maison"), std::string::npos) << pivot.text;
    EXPECT_EQ(translator.Counts().restarts, 0u);
}

TEST(Engines, AKilledStageIsReplacedNeverTakenForAnEmptyTranslation) {
    Translator translator(Translator::Options{});
    struct Case {
        // ~size_t(0) stands for the last stage, whatever the pipeline's length.
        size_t stage; // from the front; ~0 for the last
        const char* name;
    } cases[] = {
        {0, "lt-proc"}, {2, "apertium-tagge"}, {3, "apertium-pretr"}, {~size_t(0), "lt-proc"}};
    uint64_t restarts = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(translator.Translate(pair("en_es"), "The dog.").status, 200);
        const std::vector<pid_t> pids = translator.PipelinePids();
        ASSERT_GE(pids.size(), 4u);
        const pid_t victim = c.stage == ~size_t(0) ? pids.back() : pids[c.stage];
        EXPECT_EQ(comm(victim).substr(0, std::strlen(c.name)), c.name);
        kill(victim, SIGKILL);
        const TranslationOutcome t = translator.Translate(pair("en_es"), "The house is big.");
        EXPECT_EQ(t.status, 200) << c.name << ": " << t.text;
        EXPECT_NE(t.text.find("casa"), std::string::npos) << c.name << ": " << t.text;
        // Each killed stage adds exactly one restart, and one pipeline runs afterwards: the
        // replacement, not a second one beside it.
        EXPECT_EQ(translator.Counts().restarts, ++restarts) << c.name;
        EXPECT_EQ(translator.Counts().running, 1u);
    }
}

TEST(Engines, KeepTheTextsOwnSpacingAndTildes) {
    Translator translator(Translator::Options{});
    for (const char* code : {"en_es", "en_fr"}) {
        const TranslationOutcome t = translator.Translate(pair(code), "It is ~5 km away");
        EXPECT_EQ(t.status, 200);
        EXPECT_NE(t.text.find("~"), std::string::npos) << code << ": " << t.text;
        EXPECT_NE(t.text.find("5 km"), std::string::npos) << code << ": " << t.text;
        // No doubled space and no leading space may appear in the output.
        EXPECT_EQ(t.text.find("  "), std::string::npos) << code << ": " << t.text;
        EXPECT_NE(t.text.front(), ' ') << code << ": " << t.text;
    }

    // The words are the engine's to choose; the spacing around them is the text's own.
    const TranslationOutcome spaced =
        translator.Translate(pair("en_es"), " The cat.\r\n\r\n\tThe dog ~ the house. ");
    const std::string& s = spaced.text;
    ASSERT_GE(s.size(), 2u) << s;
    EXPECT_EQ(s.substr(0, 1), " ") << s;
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(s[1]))) << s;
    const std::size_t paragraph = s.find(".\r\n\r\n\t");
    ASSERT_NE(paragraph, std::string::npos) << s;
    // The separator ".\r\n\r\n\t" is 6 characters, so paragraph + 6 is the first character after
    // it, which must not be added whitespace.
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(s[paragraph + 6]))) << s;
    EXPECT_LT(s.find("gato"), paragraph) << s;
    EXPECT_NE(s.find("casa", paragraph), std::string::npos) << s;
    EXPECT_NE(s.find(" ~ "), std::string::npos) << s;
    EXPECT_EQ(s.back(), ' ') << s;

    // A "word" far longer than any passes through untouched instead of being analysed.
    const std::string digits(5000, '7');
    const TranslationOutcome longWord = translator.Translate(pair("en_es"), "A " + digits + " cat");
    EXPECT_EQ(longWord.status, 200);
    // The 5000 digits must come back whole, with a space on each side.
    EXPECT_NE(longWord.text.find(" " + digits + " "), std::string::npos);
}

TEST(Engines, TheWordAndCharacterLimitsAreKeptBeforeAnyEngineRuns) {
    Translator translator(Translator::Options{});
    std::string words200;
    for (int i = 0; i < 200; ++i)
        words200 += i ? " cat" : "cat";
    // 201 words, one over the limit, so the answer names the limit and asks to remove 1 word.
    const TranslationOutcome tooMany = translator.Translate(pair("en_fr"), words200 + " dog");
    EXPECT_EQ(tooMany.status, 413);
    EXPECT_NE(tooMany.text.find("200 words"), std::string::npos) << tooMany.text;
    EXPECT_NE(tooMany.text.find("remove 1 word"), std::string::npos) << tooMany.text;
    const TranslationOutcome tooLong =
        translator.Translate(pair("de_en"), std::string(CharacterLimit + 1, '9'));
    EXPECT_EQ(tooLong.status, 413);
    EXPECT_NE(tooLong.text.find(std::to_string(CharacterLimit)), std::string::npos);
    // No engine started, so both refusals came before any engine ran.
    EXPECT_EQ(translator.Counts().starts, 0u);

    // Exactly 200 words, hyphen-joined at a line end as the program counts them.
    const TranslationOutcome full = translator.Translate(pair("en_es"), words200 + "-\r\ndog");
    EXPECT_EQ(full.status, 200) << full.text;
}

TEST(Engines, RussianIsGlossedWordByWord) {
    Translator translator(Translator::Options{});
    const TranslationOutcome t =
        translator.Translate(pair("ru_en"), "\xD0\x94\xD0\xBE\xD0\xBC, \xD0\x9C\xD0\xBE\xD1\x81"
                                            "\xD0\xBA\xD0\xB2\xD0\xB0!");
    EXPECT_EQ(t.status, 200);
    // The expected output begins with the "word by word: " prefix and keeps the punctuation.
    EXPECT_EQ(t.text, "word by word: House, Moscow!");
}

TEST(EnginePool, AStageThatDiesInABlockIsAFailureNeverAnEmptyAnswer) {
    EngineTally tally;
    EnginePool::Timing timing;
    // Two fake stages: echo, then FlushAtEnd. On "die" the first ends without answering, and the
    // second then writes a lone NUL at the end of its input. The pool must treat that as a
    // failure, not as an empty translation.
    EnginePool pool("fake", {echo(), FlushAtEnd}, timing, tally);
    EXPECT_EQ(pool.Translate("hello"), "hello");
    try {
        pool.Translate("die");
        ADD_FAILURE() << "a dead pipeline answered";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), EngineError::Kind::Failed);
    }
    // Tried once more on a fresh pipeline, which died the same way.
    EXPECT_EQ(tally.starts, 2u);
    EXPECT_EQ(tally.restarts, 1u);
    EXPECT_EQ(pool.Running(), 0u);
    // The dead pipeline is gone, so the next request starts a fresh one, which counts as a second
    // restart.
    EXPECT_EQ(pool.Translate("again"), "again");
    EXPECT_EQ(tally.restarts, 2u);
    EXPECT_EQ(pool.Running(), 1u);
}

TEST(EnginePool, APipelineThatCannotStartIsAFailure) {
    EngineTally tally;
    // The one stage's program does not exist, so no pipeline can start.
    EnginePool pool("missing", {{"/nonexistent/stage"}}, EnginePool::Timing{}, tally);
    try {
        pool.Translate("x");
        ADD_FAILURE() << "answered without a pipeline";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), EngineError::Kind::Failed);
    }
    EXPECT_EQ(pool.Running(), 0u);
}

TEST(EnginePool, AHungPipelineIsEndedAndDoesNotHoldTheQueue) {
    const std::string mark = ::testing::TempDir() + "pv-hang-" + std::to_string(getpid());
    std::remove(mark.c_str());
    EngineTally tally;
    EnginePool::Timing timing;
    timing.work = std::chrono::seconds(3);
    timing.suspectAfter = std::chrono::milliseconds(200);
    // A single pipeline is configured, so answering "next" below needs a spare one started for the
    // suspected hang.
    timing.pipelines = 1;
    EnginePool pool("fake", {echo(mark)}, timing, tally);
    EXPECT_EQ(pool.Translate("warm"), "warm");
    auto hung = std::async(std::launch::async, [&] {
        try {
            pool.Translate("hang");
            // Busy stands for any answer at all, so it fails the TimedOut check below.
            return EngineError::Kind::Busy;
        } catch (const EngineError& e) {
            return e.kind();
        }
    });
    // Waits for the mark file, which shows the stage has really hung.
    while (access(mark.c_str(), F_OK) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Queued behind the hung one, answered by a spare pipeline while it still hangs.
    EXPECT_EQ(pool.Translate("next"), "next");
    EXPECT_NE(hung.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    // The hung pipeline and its spare both run.
    EXPECT_EQ(pool.Running(), 2u);
    // Past its time the hung one is ended, and the request told so, not retried.
    EXPECT_EQ(hung.get(), EngineError::Kind::TimedOut);
    EXPECT_EQ(pool.Running(), 1u);
    // Only the spare was started beyond the first; the timeout did not bring a retry.
    EXPECT_EQ(tally.starts, 2u);
    EXPECT_EQ(pool.Translate("after"), "after");
    std::remove(mark.c_str());
}

TEST(EnginePool, ModePipelinesAreTakenApartAsAShellWould) {
    std::vector<ChildProcess::Argv> stages;
    ASSERT_TRUE(ParseModePipeline("lt-proc -z '/a b/x.bin' | apertium-tagger -z -g $2 \"/p\" | "
                                  "lt-proc -z $1 '/g.bin'",
                                  "-n", "", stages));
    const std::vector<ChildProcess::Argv> expected = {{"lt-proc", "-z", "/a b/x.bin"},
                                                      {"apertium-tagger", "-z", "-g", "/p"},
                                                      {"lt-proc", "-z", "-n", "/g.bin"}};
    EXPECT_EQ(stages, expected);
    // Refused in turn: a redirection, a command separator, an empty stage, command substitution,
    // an unclosed quote, backticks, and empty input.
    for (const char* refused : {"a > out", "a; b", "a | | b", "a $(b)", "a 'open", "a `b`", ""})
        EXPECT_FALSE(ParseModePipeline(refused, "-n", "", stages)) << refused;
}

TEST(TextLimits, WordsAreCountedAsTheProgramCountsThem) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},           {"   ", 0},      {"one", 1},      {"one-\r\ntwo", 1},
        {"one\r\ntwo", 2}, {"one  two", 2}, {"one\ttwo", 1}, {" one two ", 2},
        {"one\ntwo", 1},   {"a - b", 3},    {"\r\n\r\n", 0}, {"x\r\n \r\ny", 2}};
    for (const auto& [text, words] : cases)
        EXPECT_EQ(WordCount(text), words) << '"' << text << '"';
    // "café" is 5 bytes in UTF-8 but 4 characters.
    EXPECT_EQ(CharacterCount("caf\xC3\xA9"), 4u);
    // A text of exactly CharacterLimit characters raises no problem.
    EXPECT_TRUE(LimitProblem(std::string(CharacterLimit, 'a')).empty());
}

TEST(ChildProcess, WritingToAStageThatEndedFailsWithoutEndingUs) {
    ChildProcess child;
    // "true" exits at once; the stage that follows keeps running.
    ASSERT_TRUE(child.Start(std::vector<ChildProcess::Argv>{{"true"}, {"cat"}}));
    const pid_t first = child.Pids().front();
    // Until it is reaped, the ended stage is a zombie; its input has no reader left.
    for (std::string stat; stat.find(") Z") == std::string::npos;) {
        std::ifstream in("/proc/" + std::to_string(first) + "/stat");
        std::getline(in, stat);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // With no reader the write fails; the test process survives only because the failure comes
    // back as an error.
    EXPECT_FALSE(child.Write(std::string(100000, 'x')));
    EXPECT_FALSE(child.Alive());
    child.Stop();
    EXPECT_FALSE(child.Running());
}
