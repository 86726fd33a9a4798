// Character files come from users' folders: any bytes must be refused or read, never crash.
// A file that reads must write back to the same bytes. The speech markup parser, which
// also takes outside text, gets the same input.
#include "CharacterFile.h"
#include "Crc32.h"
#include "SpeechMarkup.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using namespace platform::agent;

void ReadAndCompare(const std::uint8_t* data, std::size_t size) {
    const auto result = CharacterFile::Read(data, size);
    if (result.ok) {
        const auto again = CharacterFile::Write(result.model);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAndCompare(data, size);
    // The checksum stops almost every mutation at the door; a resealed copy reaches the
    // structure behind it.
    if (size >= 20) {
        std::vector<std::uint8_t> sealed(data, data + size);
        const std::uint32_t length = std::uint32_t(size - 20);
        const std::uint32_t crc = Crc32(sealed.data() + 20, length);
        for (int i = 0; i < 4; ++i) {
            sealed[12 + i] = std::uint8_t(length >> (8 * i));
            sealed[16 + i] = std::uint8_t(crc >> (8 * i));
        }
        ReadAndCompare(sealed.data(), sealed.size());
    }
    const SpokenText spoken =
        ParseSpeechMarkup(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t visible = 0;
    for (const auto& segment : spoken.segments)
        visible += segment.text.size();
    if (visible != spoken.visible.size())
        std::abort();
    return 0;
}
