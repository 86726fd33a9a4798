// Printing and the print preview come with the printing code; until it is linked, the
// Editor's Print and Print Preview commands do nothing. Weak, so its definitions replace
// these with no edit here.
#include "editor/modRTB.h"

namespace modRTB {

__attribute__((weak)) void PrintRTF(platform::richtext::RichTextBox*, int, int, int, int) {}

__attribute__((weak)) void PreviewRTF(platform::richtext::RichTextBox*, double, double, double,
                                      double, short) {}

} // namespace modRTB
