/*
 * Applies the toolbar's formatting commands to a rich-text box's selection. Each style is read as
 * an optional that is empty for a mixed selection.
 */
#include "editor/modFormatting.h"

#include "core/Err.h"

#include <QDateTime>
#include <QLocale>
#include <platform/richtext/RichTextBox.h>

namespace modFormatting {
namespace {

// Empty, as for a mixed selection, counts as off, so a toggle turns it on.
bool IsOn(const std::optional<bool>& value) { return value.has_value() && *value; }

// A mixed selection has no single indent: reading it fails, as the box's own request does.
int IndentOf(const Box& box) {
    const std::optional<int> indent = box.SelIndent();
    if (!indent)
        Err::Raise(94, QStringLiteral("Invalid use of Null"), QStringLiteral("modFormatting"));
    return *indent;
}

} // namespace

void ToggleBold(Box& box) { box.SetSelBold(!IsOn(box.SelBold())); }
void ToggleItalic(Box& box) { box.SetSelItalic(!IsOn(box.SelItalic())); }
void ToggleUnderline(Box& box) { box.SetSelUnderline(!IsOn(box.SelUnderline())); }
void ToggleStrikeThru(Box& box) { box.SetSelStrikeThru(!IsOn(box.SelStrikeThru())); }

void AlignLeft(Box& box) {
    // Here focus is set before the alignment; in AlignCenter and AlignRight it is set after.
    box.setFocus();
    box.SetSelAlignment(platform::richtext::rtfLeft);
}

void AlignCenter(Box& box) {
    box.SetSelAlignment(platform::richtext::rtfCenter);
    box.setFocus();
}

void AlignRight(Box& box) {
    box.SetSelAlignment(platform::richtext::rtfRight);
    box.setFocus();
}

void ToggleBullets(Box& box) {
    if (IsOn(box.SelBullet())) {
        box.SetSelBullet(false);
        // Turning bullets off also clears the hanging indent.
        box.SetSelHangingIndent(0);
    } else {
        box.SetSelBullet(true);
    }
}

// Example: an indent of 737 becomes 1474.
void Indent(Box& box) { box.SetSelIndent(IndentOf(box) + IndentStep); }

// Never past the left edge: text there could not be seen or reached.
void Outdent(Box& box) { box.SetSelIndent(std::max(0, IndentOf(box) - IndentStep)); }

void InsertTimeDate(Box& box) {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    box.SetSelText(locale.toString(now.time(), QLocale::ShortFormat) + QLatin1Char(' ') +
                   locale.toString(now.date(), QLocale::ShortFormat));
}

} // namespace modFormatting
