/*
 * Table-driven checks of PdfMetrics. Each accepted font, size and page size in inches must give
 * the expected leading text, lines per page, characters per line, footer position and font size
 * text. Each rejected combination must make Check return a message. Check is asserted empty before
 * Compute is called, the same order the converter uses.
 */
#include "PdfMetrics.h"

#include <gtest/gtest.h>

namespace {

struct MetricsCase {
    const char* font;
    std::int16_t size;
    float width, height;
    // leading and footerX are compared as the text written into the PDF, such as "9.6" or "40.5".
    const char* leading;
    std::int32_t linesPerPage, charsPerLine;
    const char* footerX;
};

// Lets gtest name a failing case by its font, size and page instead of dumping its bytes.
void PrintTo(const MetricsCase& c, std::ostream* os) {
    *os << c.font << " " << c.size << " on " << c.width << " x " << c.height;
}

class PdfMetricsTest : public testing::TestWithParam<MetricsCase> {};

TEST_P(PdfMetricsTest, DerivesPageValues) {
    const auto& c = GetParam();
    // ASSERT ends the case when Check refuses, so Compute is only reached with accepted values.
    ASSERT_EQ(vellix::PdfMetrics::Check(c.size, c.width, c.height), "");
    const auto m = vellix::PdfMetrics::Compute(c.font, c.size, c.width, c.height);
    EXPECT_EQ(m.LeadingText, c.leading);
    EXPECT_EQ(m.LinesPerPage, c.linesPerPage);
    EXPECT_EQ(m.CharsPerLine, c.charsPerLine);
    EXPECT_EQ(m.FooterXText, c.footerX);
    EXPECT_EQ(m.FontSizeText, std::to_string(c.size));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PdfMetricsTest,
    testing::Values(MetricsCase{"Courier", 10, 8.5F, 11, "12", 60, 92, "306"},
                    MetricsCase{"Arial", 10, 8.5F, 11, "12", 60, 122, "306"},
                    MetricsCase{"Times-Roman", 10, 8.5F, 11, "12", 60, 135, "306"},
                    MetricsCase{"Courier", 8, 8.5F, 11, "9.6", 75, 115, "306"},
                    MetricsCase{"Courier", 14, 8.5F, 11, "16.8", 43, 66, "306"},
                    MetricsCase{"Courier", 20, 8.5F, 11, "24", 30, 46, "306"},
                    // the font name is compared without regard to case
                    MetricsCase{"COURIER", 10, 8.5F, 11, "12", 60, 92, "306"},
                    MetricsCase{"arial", 10, 8.5F, 11, "12", 60, 122, "306"},
                    // halves go to the even neighbour: 22.5 lines -> 22, 76.5 points -> 76
                    MetricsCase{"Courier", 12, 4.25F, 5.5F, "14.4", 22, 38, "153"},
                    MetricsCase{"Arial", 2, 1.0625F, 2, "2.4", 30, 76, "38"},
                    MetricsCase{"Arial", 2, 1.125F, 2, "2.4", 30, 81, "40.5"},
                    // A4: 595.3 x 841.9 points round to 595 x 842
                    MetricsCase{"Courier", 11, 8.2677F, 11.6929F, "13.2", 58, 81, "297.5"},
                    // a font too large for the page still leaves room for a character
                    MetricsCase{"Courier", 2000, 8.5F, 11, "2400", 0, 2, "306"}));

struct RejectCase {
    std::int16_t size;
    float width, height;
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << "size " << c.size << " on " << c.width << " x " << c.height;
}

class PdfMetricsRejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(PdfMetricsRejectTest, RefusesValuesThatGiveNoPage) {
    const auto& c = GetParam();
    EXPECT_NE(vellix::PdfMetrics::Check(c.size, c.width, c.height), "");
}

// Each case breaks one bound: a size of 0 or less, a side of 0 or less, a side beyond 200 inches
// (1e30, 201), or a NaN height.
INSTANTIATE_TEST_SUITE_P(Table, PdfMetricsRejectTest,
                         testing::Values(RejectCase{0, 8.5F, 11}, RejectCase{-10, 8.5F, 11},
                                         RejectCase{10, 0, 11}, RejectCase{10, 8.5F, -1},
                                         RejectCase{10, 1e30F, 11}, RejectCase{10, 8.5F, 201},
                                         RejectCase{10, 8.5F, __builtin_nanf("")}));

} // namespace
