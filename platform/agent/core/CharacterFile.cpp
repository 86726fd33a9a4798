/*
 * Reads and writes the binary character file: a 20-byte header (an eight-byte signature, version,
 * flags, payload length and CRC-32) followed by a little-endian payload of three strings, the
 * figure size, the parts and the animations. Read checks the header and checksum, then parses the
 * payload with Reader, whose failure sticks once any read overruns; it requires every byte to be
 * consumed and ends with Validate. Write runs the same Validate first, serialises the payload with
 * Writer, then builds the header around it. A model returned by Read therefore meets the same
 * limits that Write enforces.
 */
#include "CharacterFile.h"

#include "Crc32.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform::agent {

namespace {

// Compared byte for byte with the start of the file before anything else is read.
constexpr std::uint8_t Magic[8] = {0x89, 'A', 'G', 'T', '\r', '\n', 0x1A, '\n'};
// Eight signature bytes plus version (2), flags (2), payload length (4) and checksum (4) make 20.
constexpr std::size_t HeaderSize = 20;
// One mebibyte; Read refuses a longer declared payload and Write refuses to produce one.
constexpr std::size_t MaxPayload = 1u << 20;
constexpr std::size_t MaxName = 64, MaxDescription = 1024, MaxVoice = 64, MaxAnimationName = 32;
// Read checks the part and animation counts and the per-item counts before resizing, so a damaged
// count never sizes a vector past these limits.
constexpr std::size_t MaxParts = 64, MaxPoints = 64, MaxAnimations = 32, MaxFrames = 64;
constexpr int MaxSide = 1024, MaxOutline = 16, MaxScale = 200;
constexpr int MinDuration = 10, MaxDuration = 10000;
// Matched ignoring ASCII case, through FindAnimation.
const char* const RequiredAnimations[] = {"idle", "show", "hide", "read"};

// ASCII only and independent of locale; every other byte is returned unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// Accepts 1 to 32 characters from letters, digits, underscore and hyphen.
bool ValidAnimationName(const std::string& name) {
    if (name.empty() || name.size() > MaxAnimationName)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Reads little-endian fields and remembers the first overrun instead of throwing, so a
// damaged file can never read past its end.
class Reader {
public:
    // Keeps only the pointer, so the buffer must outlive the Reader.
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Failed() const { return failed_; }
    // Used after parsing to refuse bytes left over after the last animation.
    bool AtEnd() const { return pos_ == size_; }

    std::uint8_t U8() {
        if (!Need(1))
            return 0;
        return data_[pos_++];
    }
    std::uint16_t U16() {
        if (!Need(2))
            return 0;
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        std::uint16_t v = std::uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::uint32_t U32() {
        if (!Need(4))
            return 0;
        std::uint32_t v = std::uint32_t(data_[pos_]) | (std::uint32_t(data_[pos_ + 1]) << 8) |
                          (std::uint32_t(data_[pos_ + 2]) << 16) |
                          (std::uint32_t(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    // Reinterprets the 16-bit pattern as two's complement, so 0xFFFF gives -1.
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
    // A 16-bit length followed by that many raw bytes with no terminator; an overrun yields an
    // empty string and marks the reader failed.
    std::string Str() {
        std::uint16_t n = U16();
        if (!Need(n))
            return {};
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

private:
    bool Need(std::size_t n) {
        // Comparing the remaining size with n avoids computing pos_ + n, and once failed every
        // later read returns 0 or empty without moving.
        if (failed_ || size_ - pos_ < n) {
            failed_ = true;
            return false;
        }
        return true;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// The mirror of Reader with no limits of its own; callers must validate first so that every count
// fits the width it is written in.
class Writer {
public:
    void U8(std::uint8_t v) { out.push_back(v); }
    void U16(std::uint16_t v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void I8(std::int8_t v) { U8(static_cast<std::uint8_t>(v)); }
    void Str(const std::string& s) {
        // The length is cut to 16 bits; Validate keeps every string at 1024 bytes or fewer, so the
        // cut never changes it in Write.
        U16(static_cast<std::uint16_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> out;
};

// Returns an empty string on success or a message. It does not check for overrun itself; the
// caller checks r.Failed after each part. A box part takes 19 bytes, a polygon 12 plus 4 per point
// (24 for a triangle).
std::string ReadPart(Reader& r, CharacterPart& part) {
    std::uint8_t shape = r.U8();
    std::uint8_t role = r.U8();
    // Values above the last known enumerator are refused before the casts below.
    if (shape > std::uint8_t(PartShape::Polygon))
        return "unknown part shape";
    if (role > std::uint8_t(PartRole::Prop))
        return "unknown part role";
    part.shape = PartShape(shape);
    part.role = PartRole(role);
    part.fill = r.U32();
    part.outline = r.U32();
    part.outlineWidth = r.U8();
    // A polygon stores its own point list; every other shape stores a box as x, y, w, h.
    if (part.shape == PartShape::Polygon) {
        std::uint8_t n = r.U8();
        if (n < 3 || n > MaxPoints)
            return "polygon point count out of range";
        part.points.resize(n);
        for (auto& p : part.points) {
            p.x = r.I16();
            p.y = r.I16();
        }
    } else {
        part.x = r.I16();
        part.y = r.I16();
        part.w = r.I16();
        part.h = r.I16();
    }
    return {};
}

// Each frame is 8 bytes plus 4 per part change. Only the number of changes is bounded here by
// partCount; whether each change names an existing part is left to Validate.
std::string ReadAnimation(Reader& r, std::size_t partCount, CharacterAnimation& anim) {
    anim.name = r.Str();
    std::uint8_t flags = r.U8();
    // Only 0 (plays once) and 1 (loops) are accepted.
    if (flags > 1)
        return "unknown animation flags";
    anim.loops = flags == 1;
    std::uint8_t frames = r.U8();
    if (frames == 0 || frames > MaxFrames)
        return "frame count out of range";
    anim.frames.resize(frames);
    for (auto& f : anim.frames) {
        f.durationMs = r.U16();
        f.dx = r.I16();
        f.dy = r.I16();
        f.scalePercent = r.U8();
        std::uint8_t n = r.U8();
        if (n > partCount)
            return "more part changes than parts";
        f.overrides.resize(n);
        for (auto& o : f.overrides) {
            o.part = r.U8();
            o.dx = r.I8();
            o.dy = r.I8();
            std::uint8_t vis = r.U8();
            if (vis > std::uint8_t(PartVisibility::Keep))
                return "unknown part visibility";
            o.visibility = PartVisibility(vis);
        }
        // Checked after every frame, so a truncated file stops here instead of filling the
        // remaining frames with zeros.
        if (r.Failed())
            return "file ends inside an animation";
    }
    return {};
}

} // namespace

// Returns the index of the first animation whose name matches ignoring ASCII case, or -1 when none
// does.
int CharacterModel::FindAnimation(const std::string& wanted) const {
    for (std::size_t i = 0; i < animations.size(); ++i)
        if (SameName(animations[i].name, wanted))
            return int(i);
    return -1;
}

// Returns the message of the first rule broken, or an empty string when the model is acceptable.
std::string CharacterFile::Validate(const CharacterModel& m) {
    if (m.name.empty() || m.name.size() > MaxName)
        return "name length out of range";
    if (m.description.size() > MaxDescription)
        return "description too long";
    if (m.defaultVoice.size() > MaxVoice)
        return "voice identifier too long";
    // Width and height must each lie between 1 and 1024.
    if (m.width < 1 || m.width > MaxSide || m.height < 1 || m.height > MaxSide)
        return "figure size out of range";
    if (m.parts.empty() || m.parts.size() > MaxParts)
        return "part count out of range";
    for (const auto& p : m.parts) {
        if (p.outlineWidth > MaxOutline)
            return "outline too wide";
        if (p.shape == PartShape::Polygon) {
            if (p.points.size() < 3 || p.points.size() > MaxPoints)
                return "polygon point count out of range";
        } else if (p.w < 0 || p.h < 0) {
            return "negative part size";
        }
    }
    if (m.animations.empty() || m.animations.size() > MaxAnimations)
        return "animation count out of range";
    for (std::size_t i = 0; i < m.animations.size(); ++i) {
        const auto& a = m.animations[i];
        if (!ValidAnimationName(a.name))
            return "bad animation name";
        // FindAnimation returns the earliest match, so with "Idle" at index 0 and "idle" at index
        // 3 it returns 0 for the second, and the duplicate is refused.
        if (m.FindAnimation(a.name) != int(i))
            return "animation named twice: " + a.name;
        if (a.frames.empty() || a.frames.size() > MaxFrames)
            return "frame count out of range";
        for (const auto& f : a.frames) {
            // Each frame must last between 10 and 10000 milliseconds.
            if (f.durationMs < MinDuration || f.durationMs > MaxDuration)
                return "frame duration out of range";
            if (f.scalePercent > MaxScale)
                return "frame scale out of range";
            // The same part may be changed more than once in a frame as long as the total does not
            // exceed the part count and every index is below it.
            if (f.overrides.size() > m.parts.size())
                return "more part changes than parts";
            for (const auto& o : f.overrides)
                if (o.part >= m.parts.size())
                    return "frame changes a part that does not exist";
        }
    }
    // Checked last, after every animation has passed its own rules.
    for (const char* required : RequiredAnimations)
        if (m.FindAnimation(required) < 0)
            return std::string("missing animation ") + required;
    return {};
}

CharacterFile::ReadResult CharacterFile::Read(const std::uint8_t* data, std::size_t size) {
    ReadResult result;
    // Clears the model so a refused result never carries partly read data.
    auto refuse = [&](std::string why) {
        result.ok = false;
        result.error = std::move(why);
        result.model = {};
        return result;
    };
    // The size test comes first so memcmp never reads past a buffer shorter than the header.
    if (size < HeaderSize || std::memcmp(data, Magic, sizeof Magic) != 0)
        return refuse("not a character file");
    // Parses the 12 header bytes after the signature.
    Reader header(data + sizeof Magic, HeaderSize - sizeof Magic);
    std::uint16_t version = header.U16();
    std::uint16_t flags = header.U16();
    std::uint32_t length = header.U32();
    std::uint32_t crc = header.U32();
    if (version != Version)
        return refuse("unsupported version " + std::to_string(version));
    if (flags != 0)
        return refuse("unknown header flags");
    // The declared length must account for exactly the rest of the file: a 120-byte file must
    // declare 100.
    if (length > MaxPayload || length != size - HeaderSize)
        return refuse("payload length does not match the file");
    const std::uint8_t* payload = data + HeaderSize;
    // The checksum covers only the payload, not the header.
    if (Crc32(payload, length) != crc)
        return refuse("checksum mismatch");

    Reader r(payload, length);
    CharacterModel& m = result.model;
    m.name = r.Str();
    m.description = r.Str();
    m.defaultVoice = r.Str();
    m.width = r.U16();
    m.height = r.U16();
    std::uint8_t parts = r.U8();
    // The counts are bounded before the resize, so a damaged count cannot allocate more than the
    // limit.
    if (parts > MaxParts)
        return refuse("part count out of range");
    m.parts.resize(parts);
    for (auto& p : m.parts) {
        if (std::string why = ReadPart(r, p); !why.empty())
            return refuse(why);
        if (r.Failed())
            return refuse("file ends inside a part");
    }
    std::uint8_t animations = r.U8();
    if (animations > MaxAnimations)
        return refuse("animation count out of range");
    m.animations.resize(animations);
    for (auto& a : m.animations) {
        // The part count bounds how many part changes each frame may hold.
        if (std::string why = ReadAnimation(r, parts, a); !why.empty())
            return refuse(why);
    }
    // Catches an overrun in the final animation or in any field after a frame's own check.
    if (r.Failed())
        return refuse("file ends too early");
    // Extra bytes after the last animation are refused even though the checksum matched.
    if (!r.AtEnd())
        return refuse("data after the last animation");
    // The remaining rules (string lengths, figure size, durations, part indices, duplicate and
    // required animations) are left to Validate.
    if (std::string why = Validate(m); !why.empty())
        return refuse(why);
    result.ok = true;
    return result;
}

// Throws std::invalid_argument for a model that Validate refuses or whose payload would exceed the
// limit; otherwise it returns the complete file, header included.
std::vector<std::uint8_t> CharacterFile::Write(const CharacterModel& m) {
    if (std::string why = Validate(m); !why.empty())
        throw std::invalid_argument(why);
    Writer w;
    w.Str(m.name);
    w.Str(m.description);
    w.Str(m.defaultVoice);
    w.U16(m.width);
    w.U16(m.height);
    w.U8(std::uint8_t(m.parts.size()));
    for (const auto& p : m.parts) {
        w.U8(std::uint8_t(p.shape));
        w.U8(std::uint8_t(p.role));
        w.U32(p.fill);
        w.U32(p.outline);
        w.U8(p.outlineWidth);
        if (p.shape == PartShape::Polygon) {
            w.U8(std::uint8_t(p.points.size()));
            for (const auto& pt : p.points) {
                w.I16(pt.x);
                w.I16(pt.y);
            }
        } else {
            w.I16(p.x);
            w.I16(p.y);
            w.I16(p.w);
            w.I16(p.h);
        }
    }
    w.U8(std::uint8_t(m.animations.size()));
    for (const auto& a : m.animations) {
        w.Str(a.name);
        w.U8(a.loops ? 1 : 0);
        w.U8(std::uint8_t(a.frames.size()));
        for (const auto& f : a.frames) {
            w.U16(f.durationMs);
            w.I16(f.dx);
            w.I16(f.dy);
            w.U8(f.scalePercent);
            w.U8(std::uint8_t(f.overrides.size()));
            for (const auto& o : f.overrides) {
                w.U8(o.part);
                w.I8(o.dx);
                w.I8(o.dy);
                w.U8(std::uint8_t(o.visibility));
            }
        }
    }
    // Checked after serialising, since the payload size is only known then.
    if (w.out.size() > MaxPayload)
        throw std::invalid_argument("character too large");
    // The header is built after the payload because its length and checksum depend on it; the
    // flags are written as 0, which is the only value Read accepts.
    Writer file;
    file.out.assign(std::begin(Magic), std::end(Magic));
    file.U16(Version);
    file.U16(0);
    file.U32(std::uint32_t(w.out.size()));
    file.U32(Crc32(w.out.data(), w.out.size()));
    file.out.insert(file.out.end(), w.out.begin(), w.out.end());
    return file.out;
}

} // namespace platform::agent
