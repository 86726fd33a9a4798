#include "SpeechMarkup.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::agent {

namespace {

constexpr std::size_t MaxTagLength = MaxSpeechTagLength;

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Digits only; saturates instead of overflowing so huge values clamp like large ones.
std::optional<long long> Number(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = std::min(v * 10 + (c - '0'), 1'000'000'000LL);
    }
    return v;
}

int CodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Only the tag names the engine knows are markup, so that text such as a folder path
// ("C:\new\files") is read as it stands.
bool KnownTag(std::string_view name) {
    const std::string lower = LowerAscii(name);
    return lower == "spd" || lower == "pit" || lower == "vol" || lower == "rst" || lower == "pau" ||
           lower == "emp";
}

// A tag body is a known name, optionally followed by '=' and a value on one line.
bool IsTagBody(std::string_view body) {
    if (body.empty() || body.size() > MaxTagLength || !IsLetter(body[0]))
        return false;
    std::size_t i = 0;
    while (i < body.size() && IsLetter(body[i]))
        ++i;
    if (!KnownTag(body.substr(0, i)))
        return false;
    if (i == body.size())
        return true;
    if (body[i] != '=')
        return false;
    return std::none_of(body.begin() + std::ptrdiff_t(i), body.end(),
                        [](char c) { return c == '\n' || c == '\r'; });
}

void ApplyTag(std::string_view body, SpeechSettings& s) {
    std::size_t eq = body.find('=');
    std::string name = LowerAscii(body.substr(0, eq));
    if (eq == std::string_view::npos) {
        if (name == "rst")
            s = SpeechSettings{};
        return;
    }
    std::optional<long long> value = Number(body.substr(eq + 1));
    if (!value)
        return;
    if (name == "spd")
        s.rate = EngineRate(*value);
    else if (name == "pit")
        s.pitch = EnginePitch(*value);
    else if (name == "vol")
        s.volume = EngineVolume(*value);
}

} // namespace

int EngineRate(long long wpm) {
    return int(std::clamp(wpm, 80LL, 450LL));
}

int EnginePitch(long long hz) {
    double v =
        hz <= 85 ? (double(hz) - 50.0) * 50.0 / 35.0 : 50.0 + (double(hz) - 85.0) * 50.0 / 315.0;
    return int(std::lround(std::clamp(v, 0.0, 100.0)));
}

int EngineVolume(long long level) {
    long long v = std::clamp(level, 0LL, 65535LL);
    return int((v * 100 + 32767) / 65535);
}

SpokenText ParseSpeechMarkup(std::string_view text, const SpeechSettings& start) {
    SpokenText out;
    out.visible.reserve(text.size());
    SpeechSettings current = start;
    SpeechSegment segment;
    int visibleCodePoints = 0;
    auto flush = [&] {
        if (!segment.text.empty())
            out.segments.push_back(std::move(segment));
        segment = SpeechSegment{};
        segment.settings = current;
        segment.visibleStart = visibleCodePoints;
    };
    auto keep = [&](std::string_view run) {
        segment.text += run;
        out.visible += run;
        visibleCodePoints += CodePoints(run);
    };
    flush();
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain text runs up to the next backslash; copied in one piece.
        const std::size_t slash = std::min(text.find('\\', i), text.size());
        if (slash > i) {
            keep(text.substr(i, slash - i));
            i = slash;
            continue;
        }
        // A tag body is short, so its closing backslash is looked for only that far.
        const std::size_t close = text.substr(i + 1, MaxTagLength + 1).find('\\');
        if (close != std::string_view::npos && IsTagBody(text.substr(i + 1, close))) {
            SpeechSettings before = current;
            ApplyTag(text.substr(i + 1, close), current);
            if (!(current == before))
                flush();
            i = i + 1 + close + 1;
            continue;
        }
        keep(text.substr(i, 1));
        ++i;
    }
    flush();
    out.after = current;
    return out;
}

} // namespace platform::agent
