#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A document snapshot held as shared pieces: pieces equal to those of the snapshot before
// are shared, not copied, so a long undo history of a large document costs about one copy
// of it plus what each step changed.
class SnapshotText {
public:
    SnapshotText() = default;
    // Cuts `text` at paragraph ends chosen by their content (so an edit moves no cut
    // elsewhere) and shares every piece that `previous` already holds.
    static SnapshotText Make(const std::string& text, const SnapshotText* previous);

    std::string Str() const;
    size_t Size() const { return size_; }
    // Every piece, for counting what a set of snapshots holds.
    const std::vector<std::shared_ptr<const std::string>>& Pieces() const { return pieces_; }

private:
    std::vector<std::shared_ptr<const std::string>> pieces_;
    size_t size_ = 0;
};
