#pragma once

namespace platform::richtext {
class RichTextBox;
}

// The Editor toolbar's formatting commands on the editor's selection. An error (for
// example the indent of a selection whose paragraphs differ) ends the command.
namespace modFormatting {

using Box = platform::richtext::RichTextBox;

// 13 millimetres in twips: the step of Indent and Outdent.
constexpr int IndentStep = 737;

// A style that is exactly on goes off; off or mixed goes on.
void ToggleBold(Box& box);
void ToggleItalic(Box& box);
void ToggleUnderline(Box& box);
void ToggleStrikeThru(Box& box);
void AlignLeft(Box& box);
void AlignCenter(Box& box);
void AlignRight(Box& box);
// Mixed or off: bullets on; on: bullets off and the hanging indent back to 0.
void ToggleBullets(Box& box);
void Indent(Box& box);
void Outdent(Box& box);
// The current time, a space and the current date, in the system's short formats.
void InsertTimeDate(Box& box);

} // namespace modFormatting
