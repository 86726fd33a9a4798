// Any bytes: the reader must return, and what the writer makes of its result must read
// back to the same document.
#include "RtfReader.h"
#include "RtfWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::richtext;
    const RtfDocument doc = ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    const RtfDocument again = ReadRtf(WriteRtf(doc));
    if (!(again == doc))
        std::abort();
    return 0;
}
