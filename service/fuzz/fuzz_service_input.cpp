#include "FormDecoding.h"
#include "StreamFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    static const char* const types[] = {"", "application/x-www-form-urlencoded; charset=utf-8",
                                        "application/x-www-form-urlencoded; charset=ISO-8859-1",
                                        "text/plain; charset=windows-1252"};
    const pvservice::DecodedForm form = pvservice::DecodeForm(input, types[size % 4]);
    // What comes out is always UTF-8, whatever came in.
    for (const auto& [name, value] : form.fields)
        if (!pvservice::IsValidUtf8(name) || !pvservice::IsValidUtf8(value))
            std::abort();

    std::string word, problem;
    if (pvservice::SearchWordOf("/search?q=" + input, word, problem) &&
        !pvservice::IsValidUtf8(word))
        std::abort();

    // The stream format gives back every text it is given (NUL aside, which becomes a space).
    std::string text = input;
    for (char& c : text)
        if (c == '\0')
            c = ' ';
    if (pvservice::FromStream(pvservice::ToStream(input)) != text)
        std::abort();
    return 0;
}
