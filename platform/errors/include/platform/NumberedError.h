#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Errors are numbered, not typed: handlers decide by Number() what to pass over, what to
// report and what to act on, following the program's error tables. Numbers such as
// 0x80042003 are kept as their unsigned 32-bit value.
class NumberedError : public std::runtime_error {
public:
    NumberedError(long number, std::string description, std::string source = {})
        : std::runtime_error(description), number_(number), description_(std::move(description)),
          source_(std::move(source)) {}

    long Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }
    const std::string& Source() const noexcept { return source_; }

private:
    long number_;
    std::string description_;
    std::string source_;
};

} // namespace platform
