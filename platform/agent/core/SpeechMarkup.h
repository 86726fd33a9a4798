#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::agent {

// Settings the engine speaks a stretch of text with, in the engine's own units.
struct SpeechSettings {
    int rate = 175;   // words per minute, 80..450
    int pitch = 50;   // 0..100, 50 is the voice's own pitch
    int volume = 100; // 0..100, 100 is full volume
    bool operator==(const SpeechSettings&) const = default;
};

struct SpeechSegment {
    std::string text; // UTF-8, tags removed
    SpeechSettings settings;
    int visibleStart = 0; // code points into SpokenText::visible
};

struct SpokenText {
    std::vector<SpeechSegment> segments;
    std::string visible;  // the text without its tags, as the balloon shows it
    SpeechSettings after; // the settings in force at its end
};

// Splits text into stretches of equal settings. Tags are written \Name=value\ and change
// what follows: \Spd=n\ words per minute, \Pit=n\ pitch in Hz, \Vol=n\ volume 0..65535,
// \Rst\ back to the defaults; \Pau=n\ and \Emp\ are taken out unspoken. Anything else
// between backslashes is text.
//
// Mapping to the engine: speed is the engine rate in words per minute, clamped to 80..450.
// Pitch maps 50..85 Hz linearly onto 0..50 and 85..400 Hz onto 50..100, so the default
// 85 Hz is the voice's own pitch; clamped to 0..100. Volume maps 0..65535 linearly onto
// 0..100, clamped.
//
// `start` is what a text continued from an earlier part starts with. A text cut where no
// backslash is within MaxSpeechTagLength + 2 characters before the cut parses in parts
// exactly as in one piece (a tag is never longer).
SpokenText ParseSpeechMarkup(std::string_view utf8, const SpeechSettings& start = {});

constexpr std::size_t MaxSpeechTagLength = 40;

int EngineRate(long long wordsPerMinute);
int EnginePitch(long long hertz);
int EngineVolume(long long level);

} // namespace platform::agent
