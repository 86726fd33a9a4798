/*
 * Stores text as a list of shared, immutable pieces cut at line boundaries chosen by content, so
 * successive snapshots of a mostly unchanged text share their common pieces. Make indexes the
 * previous snapshot's pieces by hash and reuses any piece whose bytes match a new one; Str joins
 * the pieces back together.
 */
#include "editor/SnapshotText.h"

#include <functional>
#include <string_view>
#include <unordered_map>

namespace {

// Pieces end after a line whose hash has its low four bits clear: about 16 lines each.
constexpr size_t kCutMask = 0xF;
// Caps a piece at 64 KiB, checked at line ends, so a run of lines that never hashes to a cut still
// ends; a single longer line stays whole.
constexpr size_t kMaxPiece = 64 * 1024;

} // namespace

SnapshotText SnapshotText::Make(const std::string& text, const SnapshotText* previous) {
    // Maps each hash to a piece of the previous snapshot; it is a multimap because different
    // pieces can share a hash, and the bytes are compared before reuse.
    std::unordered_multimap<size_t, const std::shared_ptr<const std::string>*> known;
    if (previous) {
        known.reserve(previous->pieces_.size());
        for (const auto& piece : previous->pieces_)
            known.emplace(std::hash<std::string_view>()(*piece), &piece);
    }
    SnapshotText snapshot;
    snapshot.size_ = text.size();
    const std::string_view all(text);
    size_t pieceStart = 0;
    size_t pos = 0;
    auto cut = [&](size_t end) {
        const std::string_view piece = all.substr(pieceStart, end - pieceStart);
        const size_t h = std::hash<std::string_view>()(piece);
        auto [first, last] = known.equal_range(h);
        for (auto it = first; it != last; ++it) {
            if (**it->second == piece) {
                snapshot.pieces_.push_back(*it->second);
                pieceStart = end;
                return;
            }
        }
        snapshot.pieces_.push_back(std::make_shared<const std::string>(piece));
        pieceStart = end;
    };
    while (pos < all.size()) {
        size_t lineEnd = all.find('\n', pos);
        lineEnd = lineEnd == std::string_view::npos ? all.size() : lineEnd + 1;
        const size_t h = std::hash<std::string_view>()(all.substr(pos, lineEnd - pos));
        pos = lineEnd;
        // A cut depends only on the content of the line just read, so an edit moves piece
        // boundaries only near itself, and later pieces match the previous snapshot again.
        if ((h & kCutMask) == 0 || pos - pieceStart >= kMaxPiece)
            cut(pos);
    }
    // Text after the last cut, or text with no qualifying line end, becomes a final piece; empty
    // text has no pieces and Str returns it empty.
    if (pieceStart < all.size())
        cut(all.size());
    return snapshot;
}

std::string SnapshotText::Str() const {
    std::string text;
    text.reserve(size_);
    for (const auto& piece : pieces_)
        text += *piece;
    return text;
}
