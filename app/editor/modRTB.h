#pragma once

namespace platform::richtext {
class RichTextBox;
}

// Requests to the rich-text boxes: view mode, printing and print preview.
namespace modRTB {

// Mode 0: no wrapping (lines run on past the window edge); 1: wrap at the window edge.
// Errors are reported as coming from "modRTB", "SetViewMode".
void SetViewMode(int mode, platform::richtext::RichTextBox* window);

// Prints the box's document on the default printer; margins in twips from the paper edges.
void PrintRTF(platform::richtext::RichTextBox* box, int leftMargin, int topMargin,
              int rightMargin, int bottomMargin);

// Builds the print preview of the box's document and shows it.
void PreviewRTF(platform::richtext::RichTextBox* box, double leftMargin, double topMargin,
                double rightMargin, double bottomMargin, short printerSetting);

} // namespace modRTB
