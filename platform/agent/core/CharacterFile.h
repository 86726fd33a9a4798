#pragma once

#include "CharacterModel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::agent {

// Reads and writes character files (".acs"). The layout is described in
// platform/agent/CHARACTER_FORMAT.md; any file that does not follow it exactly is refused.
class CharacterFile {
public:
    static constexpr std::uint16_t Version = 1;

    struct ReadResult {
        bool ok = false;
        std::string error; // why the file was refused
        CharacterModel model;
    };

    static ReadResult Read(const std::uint8_t* data, std::size_t size);
    // Throws std::invalid_argument for a model the format cannot hold.
    static std::vector<std::uint8_t> Write(const CharacterModel& model);
    // Checks the rules a readable model keeps (limits, required animations).
    static std::string Validate(const CharacterModel& model);
};

} // namespace platform::agent
