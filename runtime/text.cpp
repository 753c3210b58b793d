#include "runtime/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "runtime/parallel.h"

namespace {

// The single byte that a full-width two-byte character folds to, or 0 when it stays as it is.
unsigned char FoldFullWidth(unsigned char lead, unsigned char trail) {
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
        return static_cast<unsigned char>(trail - 0x80);
    if (lead != 0xA1)
        return 0;
    switch (trail) {
        case 0xA1:
            return ' ';
        case 0xAB:
            return '~';
        case 0xEE:
        case 0xEF:
            return '*';
        default:
            return 0;
    }
}

// Yields the folded text one byte at a time, so that no folded copy is built.
class FoldedReader {
  public:
    explicit FoldedReader(std::string_view text) : text_(text) {}

    // The next folded byte, or -1 at the end. A two-byte character that does not fold gives
    // its two bytes one after the other.
    int Next() {
        if (pendingTrail_ >= 0) {
            int trail = pendingTrail_;
            pendingTrail_ = -1;
            return trail;
        }
        if (pos_ >= text_.size())
            return -1;
        auto byte = static_cast<unsigned char>(text_[pos_++]);
        if (!IsLeadByte(byte))
            return byte;
        if (pos_ >= text_.size())
            return -1;  // a lead byte alone at the end is dropped
        auto trail = static_cast<unsigned char>(text_[pos_++]);
        if (unsigned char folded = FoldFullWidth(byte, trail))
            return folded;
        pendingTrail_ = trail;
        return byte;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    int pendingTrail_ = -1;
};

}  // namespace

std::array<bool, 256> text_detail::LeadByteTable(std::span<const LeadByteRange> ranges) {
    std::array<bool, 256> table{};
    for (const LeadByteRange& range : ranges) {
        for (unsigned byte = range.first; byte <= range.last; ++byte)
            table[byte] = true;
    }
    return table;
}

void SetLeadByteRanges(std::span<const LeadByteRange> ranges) {
    text_detail::leadBytes = text_detail::LeadByteTable(ranges);
}

bool IsTrailByteAt(std::string_view text, size_t pos) {
    size_t run = 0;
    while (run < pos && IsLeadByte(static_cast<unsigned char>(text[pos - run - 1])))
        ++run;
    return run % 2 == 1;
}

int32_t ToInteger(std::string_view text) {
    FoldedReader reader(text);
    int byte = reader.Next();
    while (byte >= 0 && IsWhiteSpaceByte(static_cast<unsigned char>(byte)))
        byte = reader.Next();
    bool negative = false;
    if (byte == '+' || byte == '-') {
        negative = byte == '-';
        byte = reader.Next();
    }
    // Accumulate as a negative number: its range holds the magnitude of INT32_MIN.
    constexpr int64_t kLimit = -static_cast<int64_t>(std::numeric_limits<int32_t>::min());
    int64_t magnitude = 0;
    for (; byte >= '0' && byte <= '9'; byte = reader.Next()) {
        magnitude = std::min(magnitude * 10 + (byte - '0'), kLimit);
    }
    if (negative)
        return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(std::min<int64_t>(magnitude, std::numeric_limits<int32_t>::max()));
}

size_t CopyWithoutByte(std::string_view text, char removed, char* out, bool keepLoneLead) {
    char* const begin = out;
    for (size_t pos = 0; pos < text.size();) {
        const char byte = text[pos];
        if (IsLeadByte(static_cast<unsigned char>(byte))) {
            if (pos + 1 == text.size()) {
                if (keepLoneLead)
                    *out++ = byte;
                break;
            }
            *out++ = byte;
            *out++ = text[pos + 1];
            pos += 2;
            continue;
        }
        if (byte != removed)
            *out++ = byte;
        ++pos;
    }
    return static_cast<size_t>(out - begin);
}

namespace {

size_t FindByteInOnePart(std::string_view text, char byte) {
    const auto wanted = static_cast<unsigned char>(byte);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    // Four words a step while nothing matches, then the word that does.
    for (; end - p >= 32; p += 32) {
        uint64_t words[4];
        std::memcpy(words, p, sizeof words);
        if ((ByteMatches(words[0], wanted) | ByteMatches(words[1], wanted) |
             ByteMatches(words[2], wanted) | ByteMatches(words[3], wanted)) != 0)
            break;
    }
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (const uint64_t matches = ByteMatches(word, wanted))
            return static_cast<size_t>(p - begin) +
                   static_cast<size_t>(std::countr_zero(matches)) / 8;
    }
    for (; p < end; ++p) {
        if (*p == byte)
            return static_cast<size_t>(p - begin);
    }
    return std::string_view::npos;
}

// A stretch of many megabytes in parts side by side; the first part with a hit has the first.
size_t FindByteInParts(std::string_view text, char byte) {
    const size_t parts = PartsFor(static_cast<int64_t>(text.size() / 8));
    if (parts == 1)
        return FindByteInOnePart(text, byte);
    std::vector<size_t> hits(parts, std::string_view::npos);
    const size_t partSize = text.size() / parts + 1;
    RunParts(parts, [&](size_t part) {
        const size_t from = std::min(text.size(), part * partSize);
        const size_t hit = FindByteInOnePart(text.substr(from, partSize), byte);
        if (hit != std::string_view::npos)
            hits[part] = from + hit;
    });
    for (size_t hit : hits) {
        if (hit != std::string_view::npos)
            return hit;
    }
    return std::string_view::npos;
}

}  // namespace

// Stretch after stretch, each eight times the last: a near byte is found without the others'
// help, and the bytes read stay within a few times the distance to the hit, as a reader that
// searches again and again from where it stands relies on.
size_t FindByte(std::string_view text, char byte) {
    size_t stretch = size_t{1} << 20;
    for (size_t from = 0; from < text.size(); from += stretch, stretch *= 8) {
        const size_t hit = FindByteInParts(text.substr(from, stretch), byte);
        if (hit != std::string_view::npos)
            return from + hit;
    }
    return std::string_view::npos;
}
