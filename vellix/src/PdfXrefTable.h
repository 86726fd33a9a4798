#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vellix {

class PdfOutput;

// The byte offset of every object, for the cross-reference table. Objects 1 to 6 are
// kept in memory; the page objects that follow come in number order and their entries
// go to a scratch file once they outgrow a small buffer, so memory stays small however
// many pages a text has.
class PdfXrefTable {
public:
    static constexpr std::int32_t kFixedObjects = 6;

    PdfXrefTable() = default;
    ~PdfXrefTable();
    PdfXrefTable(const PdfXrefTable&) = delete;
    PdfXrefTable& operator=(const PdfXrefTable&) = delete;

    void Set(std::int32_t object, std::uint64_t offset);
    // Writes the "xref" section for objects 1 to objectCount.
    void WriteTo(PdfOutput& out, std::int32_t objectCount);

private:
    void Spill();

    std::array<std::uint64_t, kFixedObjects + 1> fixed_{};
    std::int32_t nextPageObject_ = kFixedObjects + 1;
    std::string entries_;
    std::FILE* spill_ = nullptr;
    std::uint64_t spilled_ = 0;
};

} // namespace vellix
