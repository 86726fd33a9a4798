/*
 * Tracks formatting codes in two lists. ScheduleCode and Reschedule append to NextCodes, and Merge
 * moves those to the inner end of Codes as pending. Kill marks entries for closing;
 * RescheduleInner first queues the live codes inside one that closes, so the HTML stays nested.
 * Push deduplicates NextCodes once it reaches MaxDepth, and Flatten collapses both lists into one
 * scheduled code per kind.
 */
#include "RtfCodeList.h"

#include <algorithm>

namespace vellix {

namespace {

constexpr std::string_view kListItem = "</li>";
constexpr std::string_view kAlignTable = "</td></tr></table>";

// "*" is the wildcard used by Kill and KillExcept.
bool Matches(std::string_view close, std::string_view tag) {
    return close == "*" || RtfCodeList::SameTag(close, tag);
}

} // namespace

void RtfCodeList::Clear() {
    Codes.clear();
    NextCodes.clear();
}

void RtfCodeList::ScheduleCode(std::string_view close, std::string_view open) {
    Push({close, open});
}

void RtfCodeList::Reschedule(std::string_view close, std::string_view open) {
    Push({close, open});
}

// atFront is used by RescheduleInner to place reopened codes outermost.
void RtfCodeList::Push(Scheduled scheduled, bool atFront) {
    if (NextCodes.size() >= MaxDepth) {
        DeduplicateScheduled();
    }
    if (atFront) {
        NextCodes.insert(NextCodes.begin(), std::move(scheduled));
    } else {
        NextCodes.push_back(std::move(scheduled));
    }
}

// Walks from the back so the last scheduled, innermost code of each tag is kept, then reverses to
// restore order: [b1, i, b2] keeps [b2, i] and becomes [i, b2].
void RtfCodeList::DeduplicateScheduled() {
    std::vector<Scheduled> kept;
    for (auto it = NextCodes.rbegin(); it != NextCodes.rend(); ++it) {
        if (std::none_of(kept.begin(), kept.end(),
                         [&](const Scheduled& k) { return SameTag(k.CloseTag, it->CloseTag); })) {
            kept.push_back(std::move(*it));
        }
    }
    NextCodes.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
}

void RtfCodeList::Flatten() {
    // Outermost first, then the scheduled codes, which open inside them.
    std::vector<Scheduled> live;
    // Codes is read back to front because its front is innermost, so live starts with the
    // outermost; codes already marked for closing are left out.
    for (auto it = Codes.rbegin(); it != Codes.rend(); ++it) {
        if (it->State != Status::Killed) {
            live.push_back({it->CloseTag, it->OpenTag});
        }
    }
    for (Scheduled& s : NextCodes) {
        live.push_back(std::move(s));
    }
    NextCodes = std::move(live);
    DeduplicateScheduled();
    // Marks every entry, the copied ones included, so all close before the next text and the
    // scheduled copies reopen.
    Kill("*");
}

void RtfCodeList::Unschedule(std::string_view close) {
    // Removes only the earliest match; UnscheduleAll removes every one.
    auto it = std::find_if(NextCodes.begin(), NextCodes.end(),
                           [&](const Scheduled& s) { return SameTag(s.CloseTag, close); });
    if (it != NextCodes.end()) {
        NextCodes.erase(it);
    }
}

void RtfCodeList::UnscheduleAll(std::string_view close) {
    std::erase_if(NextCodes, [&](const Scheduled& s) { return SameTag(s.CloseTag, close); });
}

bool RtfCodeList::IsScheduled(std::string_view close) const {
    return std::any_of(NextCodes.begin(), NextCodes.end(),
                       [&](const Scheduled& s) { return SameTag(s.CloseTag, close); });
}

// With activeOnly set, pending and killed entries do not count.
bool RtfCodeList::IsOpen(std::string_view close, bool activeOnly) const {
    return std::any_of(Codes.begin(), Codes.end(), [&](const Entry& e) {
        return SameTag(e.CloseTag, close) &&
               (!activeOnly || e.State == Status::Active || e.State == Status::Paragraph);
    });
}

void RtfCodeList::Kill(std::string_view close) {
    for (Entry& e : Codes) {
        if (Matches(close, e.CloseTag)) {
            e.State = Status::Killed;
        }
    }
}

void RtfCodeList::KillExcept(std::string_view close, Status kept) {
    for (Entry& e : Codes) {
        // Matching entries already in the state kept are spared.
        if (Matches(close, e.CloseTag) && e.State != kept) {
            e.State = Status::Killed;
        }
    }
}

void RtfCodeList::KillParagraphCodes() {
    for (Entry& e : Codes) {
        if (e.State == Status::Paragraph || e.State == Status::PendingParagraph) {
            e.State = Status::Killed;
        }
    }
}

// Walks from innermost outward up to the first entry with this tag, inserting each live,
// unscheduled code at the front. For Codes [i, u, b] and close b, NextCodes becomes [u, i], so u
// reopens outside i. If no entry matches, every live code is queued.
void RtfCodeList::RescheduleInner(std::string_view close) {
    for (const Entry& e : Codes) {
        if (SameTag(e.CloseTag, close)) {
            break;
        }
        if (e.State != Status::Killed && !IsScheduled(e.CloseTag)) {
            Push({e.CloseTag, e.OpenTag}, true);
        }
    }
}

void RtfCodeList::RescheduleAll() {
    // No code has an empty closing tag.
    RescheduleInner({});
}

void RtfCodeList::TrimScheduled(std::string_view close) {
    auto it = std::find_if(NextCodes.begin(), NextCodes.end(),
                           [&](const Scheduled& s) { return SameTag(s.CloseTag, close); });
    // Drops everything scheduled before the first match; with no match, all of NextCodes is
    // cleared.
    NextCodes.erase(NextCodes.begin(), it);
}

// Returns how many scheduled codes got the new opening tag; zero means none was scheduled.
std::size_t RtfCodeList::UpdateScheduled(std::string_view close, std::string_view open) {
    std::size_t count = 0;
    for (Scheduled& s : NextCodes) {
        if (SameTag(s.CloseTag, close)) {
            s.OpenTag = open;
            ++count;
        }
    }
    return count;
}

void RtfCodeList::TurnOff(std::string_view close, bool activeOnly) {
    // Every open entry of this kind is marked for closing, after the codes inside the first of
    // them are queued to reopen; then one scheduled copy is dropped.
    if (IsOpen(close, activeOnly)) {
        RescheduleInner(close);
        Kill(close);
    }
    if (IsScheduled(close)) {
        Unschedule(close);
    }
}

void RtfCodeList::Merge() {
    if (NextCodes.empty()) {
        return;
    }
    auto item = std::find_if(NextCodes.begin(), NextCodes.end(),
                             [](const Scheduled& s) { return SameTag(s.CloseTag, kListItem); });
    if (item != NextCodes.end()) {
        // Moves the first list item to the front, making it outermost in the merged group; the
        // others keep their order.
        std::rotate(NextCodes.begin(), item, item + 1);
    }
    // The last scheduled becomes the innermost code.
    Codes.insert(Codes.begin(), NextCodes.size(), Entry{});
    std::size_t i = 0;
    for (auto it = NextCodes.rbegin(); it != NextCodes.rend(); ++it, ++i) {
        const bool paragraph =
            SameTag(it->CloseTag, kListItem) || SameTag(it->CloseTag, kAlignTable);
        Codes[i] = {it->CloseTag, it->OpenTag,
                    paragraph ? Status::PendingParagraph : Status::Pending, false};
    }
    NextCodes.clear();
}

} // namespace vellix
