/*
 * Collects object offsets and writes the cross-reference section. Objects up to kFixedObjects go
 * into an array and may be set in any order. Later objects must arrive consecutively and are
 * formatted at once into 20-byte entries, which are moved to a temporary file once the buffer
 * reaches 64 KiB. WriteTo emits the header, the free entry for object 0, the fixed entries, the
 * spilled bytes and then the buffer, so entry order equals object order.
 */
#include "PdfXrefTable.h"

#include "PdfError.h"
#include "PdfOutput.h"

#include <cerrno>
#include <cstring>

namespace vellix {

namespace {

constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kSpillAt = 1 << 16;

// "nnnnnnnnnn 00000 n " and a carriage return.
void AppendEntry(std::string& to, std::uint64_t offset) {
    // An entry has ten decimal digits, so larger offsets cannot be written.
    if (offset > 9999999999ULL) {
        throw PdfError("The document is too large for a PDF file.");
    }
    char entry[kEntrySize];
    // Fills digits from the right, e.g. offset 1234 gives "0000001234".
    for (int i = 9; i >= 0; --i) {
        entry[i] = static_cast<char>('0' + offset % 10);
        offset /= 10;
    }
    std::memcpy(entry + 10, " 00000 n \r", 10);
    to.append(entry, kEntrySize);
}

} // namespace

PdfXrefTable::~PdfXrefTable() {
    if (spill_ != nullptr) {
        std::fclose(spill_);
    }
}

void PdfXrefTable::Set(std::int32_t object, std::uint64_t offset) {
    if (object <= kFixedObjects) {
        fixed_[static_cast<std::size_t>(object)] = offset;
        return;
    }
    // Page objects must come as 7, 8, 9, …; a gap or a repeat throws.
    if (object != nextPageObject_) {
        throw PdfError("Objects were written out of order.");
    }
    ++nextPageObject_;
    AppendEntry(entries_, offset);
    // Spills at the 3277th buffered entry, 65540 bytes.
    if (entries_.size() >= kSpillAt) {
        Spill();
    }
}

void PdfXrefTable::Spill() {
    if (spill_ == nullptr) {
        spill_ = std::tmpfile();
        if (spill_ == nullptr) {
            throw PdfError(std::string("Cannot create a scratch file: ") + std::strerror(errno) +
                           ".");
        }
    }
    // Flushing makes the bytes reach the descriptor that WriteTo copies from through fileno.
    if (std::fwrite(entries_.data(), 1, entries_.size(), spill_) != entries_.size() ||
        std::fflush(spill_) != 0) {
        throw PdfError(std::string("Cannot write a scratch file: ") + std::strerror(errno) + ".");
    }
    spilled_ += entries_.size();
    entries_.clear();
}

void PdfXrefTable::WriteTo(PdfOutput& out, std::int32_t objectCount) {
    out.Line("xref");
    out.Append("0 ");
    // The count includes object 0; widening keeps the + 1 from overflowing.
    out.Append(std::int64_t{objectCount} + 1);
    out.EndLine();
    out.Line("0000000000 65535 f ");
    std::string fixedEntries;
    // A fixed object never Set is written with offset 0.
    for (std::int32_t i = 1; i <= kFixedObjects && i <= objectCount; ++i) {
        AppendEntry(fixedEntries, fixed_[static_cast<std::size_t>(i)]);
    }
    out.Append(fixedEntries);
    if (spill_ != nullptr) {
        // Moves the buffered tail to the file first, so entries_ is empty afterwards and the final
        // Append adds nothing.
        Spill();
        out.CopyFrom(fileno(spill_), spilled_);
    }
    out.Append(entries_);
}

} // namespace vellix
