// Any byte string is a possible RTF document: the converter must finish without a crash,
// a hang or a sanitizer report, whatever the options.
#include "vellix/VellixObject.h"
#include "vellix/clsRTFEx.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<vellix::clsRTFEx> converter(
        static_cast<vellix::clsRTFEx*>(VellixCreateObject(vellix::clsRTFEx::ProgId)));
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line, when short, doubles as the options.
    const std::size_t end = input.find('\n');
    const std::string options = end != std::string::npos && end < 16 ? input.substr(0, end) : "";
    converter->RTFEx(input, options);
    return 0;
}
