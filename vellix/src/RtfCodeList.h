#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vellix {

// The formatting codes of one RTF conversion: the codes in the output (open, merged but
// not yet opened, or marked for closing) and the codes scheduled to open before the next
// text. A code is known by its closing tag; HTML tags stay properly nested because a code
// that must close early closes everything inside it, and the survivors are reopened.
class RtfCodeList {
public:
    enum class Status {
        Pending,          // merged, opening tag not yet written
        PendingParagraph, // the same, for an alignment table or a list item
        Active,           // open
        Paragraph,        // open, survives group ends and \plain, closed by \pard
        Killed,           // its closing tag is written before the next text
    };

    // Tags are views of text that outlives the list: literals, or tags the conversion
    // keeps for its whole length. So entries are small and copied as plain bytes, which
    // matters because codes are scheduled, merged and closed around almost every run of text.
    struct Entry {
        std::string_view CloseTag;
        std::string_view OpenTag;
        Status State;
        // Whether its opening tag was written; only then is its closing tag written.
        bool Opened = false;
    };

    struct Scheduled {
        std::string_view CloseTag;
        std::string_view OpenTag;
    };

    // Tags compare by content; a tag held as a view of the very text it is compared with
    // (the usual case: literals and kept tags) is recognised without reading it.
    static bool SameTag(std::string_view a, std::string_view b) {
        return a.size() == b.size() && (a.data() == b.data() || a == b);
    }

    // Front is the innermost code.
    std::vector<Entry> Codes;
    // In the order scheduled; the last scheduled opens innermost.
    std::vector<Scheduled> NextCodes;

    void Clear();

    // Schedules a code asked for by the document.
    void ScheduleCode(std::string_view close, std::string_view open);
    void Unschedule(std::string_view close);
    void UnscheduleAll(std::string_view close);
    bool IsScheduled(std::string_view close) const;
    bool IsOpen(std::string_view close, bool activeOnly) const;
    // "*" matches every code.
    void Kill(std::string_view close);
    void KillExcept(std::string_view close, Status kept);
    // The paragraph reset: every paragraph-level code closes, opened or not.
    void KillParagraphCodes();
    void RescheduleInner(std::string_view close);
    // Schedules again every code not marked for closing (a table boundary, where everything
    // closes and reopens on the other side).
    void RescheduleAll();
    void TrimScheduled(std::string_view close);
    std::size_t UpdateScheduled(std::string_view close, std::string_view open);
    // The switch-off of a character format (\b0, \ulnone, ...).
    void TurnOff(std::string_view close, bool activeOnly = false);

    // Scheduling that reopens a code the list already held.
    void Reschedule(std::string_view close, std::string_view open);
    // Moves NextCodes to the inner end of Codes.
    void Merge();

    // The nesting bound. Codes and scheduled codes together stay within it: past it, the
    // list is flattened (see Flatten), so every list operation stays bounded and the whole
    // pass linear, and no format in force is lost.
    static constexpr std::size_t MaxDepth = 100;
    bool PastMaxDepth() const { return Codes.size() + NextCodes.size() > MaxDepth; }
    // Marks every code for closing and schedules one code of each kind to reopen: the
    // innermost of that kind, whose opening tag is the one in force, at its place in the
    // nesting. Codes already marked for closing stay closed.
    void Flatten();

private:
    void Push(Scheduled scheduled, bool atFront = false);
    // Scheduled codes of one kind, one above the other, mean no more than the innermost.
    void DeduplicateScheduled();
};

} // namespace vellix
