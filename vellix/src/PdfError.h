#pragma once

#include <stdexcept>
#include <string>

namespace vellix {

// A failure that stops a conversion; what() is the description shown to the user.
class PdfError : public std::runtime_error {
public:
    explicit PdfError(const std::string& description) : std::runtime_error(description) {}
};

} // namespace vellix
