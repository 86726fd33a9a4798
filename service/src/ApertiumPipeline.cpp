/*
 * Exchange runs one NUL-framed request and reply over the stages held in process_.
 * ParseModePipeline turns a mode's shell-like command line into the per-stage argument vectors
 * that ChildProcess::Start takes, scanning one character at a time, gathering words into a stage
 * and stages into the list, and refusing what it does not model.
 */
#include "ApertiumPipeline.h"

namespace pvservice {

ApertiumPipeline::Result ApertiumPipeline::Exchange(const std::string& stream,
                                                    std::chrono::steady_clock::time_point deadline,
                                                    std::string& out) {
    out.clear();
    if (!process_.Alive())
        return Result::Failed;
    // Bytes left over from an earlier, timed-out block are dropped first, so they are not read as
    // the start of this reply.
    process_.Drain();
    if (!process_.Write(stream + '\0'))
        return Result::Failed;
    const auto read = process_.ReadUntil('\0', out, deadline);
    if (read == ChildProcess::ReadResult::TimedOut)
        return Result::TimedOut;
    if (read == ChildProcess::ReadResult::Closed)
        return Result::Failed;
    // ReadUntil returns Ok only once a NUL is in out, so find cannot give npos here; anything
    // after that first NUL is cut off.
    out.resize(out.find('\0'));
    // A stage that dies makes the ones after it flush and end: the NUL they leave behind
    // ends an empty or cut block, which must not pass for a translation.
    if (out.empty() || !process_.Alive() || process_.OutputClosed())
        return Result::Failed;
    return Result::Ok;
}

bool ParseModePipeline(std::string_view command, const std::string& arg1, const std::string& arg2,
                       std::vector<ChildProcess::Argv>& stages) {
    stages.clear();
    ChildProcess::Argv stage;
    std::string word;
    bool inWord = false; // a word has begun, even an empty quoted one
    size_t i = 0;
    // A word is pushed only when one has begun, so runs of blanks add nothing, while '' still adds
    // an empty argument.
    const auto endWord = [&] {
        if (inWord)
            stage.push_back(word);
        word.clear();
        inWord = false;
    };
    // An empty stage, as in a leading '|', '||' or a trailing '|', makes the whole parse fail.
    const auto endStage = [&] {
        endWord();
        if (stage.empty())
            return false;
        stages.push_back(std::move(stage));
        stage.clear();
        return true;
    };
    while (i < command.size()) {
        const char c = command[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            endWord();
            ++i;
        } else if (c == '|') {
            if (!endStage())
                return false;
            ++i;
        } else if (c == '\'') {
            const size_t close = command.find('\'', i + 1);
            if (close == std::string_view::npos)
                return false;
            // Everything up to the next single quote is literal, and quoted text touching bare
            // text joins one word: a'b' gives ab.
            word.append(command.substr(i + 1, close - i - 1));
            inWord = true;
            i = close + 1;
        } else if (c == '"') {
            const size_t close = command.find('"', i + 1);
            if (close == std::string_view::npos)
                return false;
            const std::string_view inside = command.substr(i + 1, close - i - 1);
            // Double quotes are accepted only when nothing inside would need expanding or
            // escaping.
            if (inside.find_first_of("$`\\") != std::string_view::npos)
                return false;
            word.append(inside);
            inWord = true;
            i = close + 1;
        } else if (c == '$' && i + 1 < command.size() &&
                   (command[i + 1] == '1' || command[i + 1] == '2')) {
            const std::string& value = command[i + 1] == '1' ? arg1 : arg2;
            word += value;
            // An empty substitution starts no word, so "-g $2" with an empty arg2 gives only "-g",
            // while "x$2" still gives "x".
            inWord = inWord || !value.empty();
            i += 2;
        } else if (std::string_view("$`\\;&<>(){}*?[]#~=").find(c) != std::string_view::npos &&
                   !(c == '=' && inWord)) {
            return false;
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    // The end of the command closes the last stage, so an empty command or one ending in '|'
    // returns false.
    return endStage();
}

} // namespace pvservice
