#pragma once

#include <cstdint>
#include <string>

namespace vellix {

// The page values derived from the font and paper a conversion was given.
struct PdfMetrics {
    std::int32_t PageWidth = 0;  // points
    std::int32_t PageHeight = 0; // points
    std::string FontSizeText;
    std::string LeadingText; // FontSize x 1.2, as few decimals as needed
    std::int32_t LinesPerPage = 0;
    std::int32_t CharsPerLine = 0;
    std::string FooterXText; // PageWidth / 2

    // Empty when the values can be derived, else the reason they cannot.
    static std::string Check(std::int16_t fontSize, float widthInches, float heightInches);
    // Requires Check() to have passed.
    static PdfMetrics Compute(const std::string& fontName, std::int16_t fontSize, float widthInches,
                              float heightInches);
};

} // namespace vellix
