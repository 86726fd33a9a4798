#include "PdfMetrics.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vellix {

namespace {

// Largest page side PDF readers accept: 200 inches.
constexpr double kMaxPoints = 14400.0;

std::int32_t InchesToPoints(float inches) {
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(inches) * 72.0));
}

// num / den rounded to the nearest whole number, halves to even; den > 0.
std::int64_t RoundHalfEven(std::int64_t num, std::int64_t den) {
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0)) {
        ++q;
    }
    return q;
}

// A value given in ten-thousandths, with as few decimals as needed.
std::string FixedText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    const std::int64_t v = negative ? -tenThousandths : tenThousandths;
    std::string text = (negative ? "-" : "") + std::to_string(v / 10000);
    std::int64_t frac = v % 10000;
    if (frac != 0) {
        std::string digits = std::to_string(frac);
        digits.insert(0, 4 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

} // namespace

std::string PdfMetrics::Check(std::int16_t fontSize, float widthInches, float heightInches) {
    if (fontSize <= 0) {
        return "The font size " + std::to_string(fontSize) + " is not valid.";
    }
    auto sideOk = [](float inches) {
        const double points = static_cast<double>(inches) * 72.0;
        return std::isfinite(points) && points >= 1.0 && points <= kMaxPoints;
    };
    if (!sideOk(widthInches) || !sideOk(heightInches)) {
        return "The page size is not valid: each side must be more than 0 and at most 200 "
               "inches.";
    }
    return {};
}

PdfMetrics PdfMetrics::Compute(const std::string& fontName, std::int16_t fontSize,
                               float widthInches, float heightInches) {
    PdfMetrics m;
    m.PageWidth = InchesToPoints(widthInches);
    m.PageHeight = InchesToPoints(heightInches);
    m.FontSizeText = std::to_string(fontSize);
    const std::int64_t leading = std::int64_t{fontSize} * 12000; // ten-thousandths
    m.LeadingText = FixedText(leading);
    m.LinesPerPage = static_cast<std::int32_t>(
        RoundHalfEven((std::int64_t{m.PageHeight} - 72) * 10000, leading));

    std::string lower(fontName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The factor as a fraction: 1.5, 2 or 2.2 characters per point of width per point of size.
    std::int64_t factorNum = 11;
    std::int64_t factorDen = 5;
    if (lower == "courier") {
        factorNum = 3;
        factorDen = 2;
    } else if (lower == "arial") {
        factorNum = 2;
        factorDen = 1;
    }
    // At least two, so that a piece cut short of a lone backslash still holds a character.
    m.CharsPerLine = static_cast<std::int32_t>(
        std::max<std::int64_t>(2, RoundHalfEven(std::int64_t{m.PageWidth} * factorNum,
                                                std::int64_t{fontSize} * factorDen)));
    m.FooterXText = FixedText(std::int64_t{m.PageWidth} * 5000);
    return m;
}

} // namespace vellix
