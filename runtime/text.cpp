#include "runtime/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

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

bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

unsigned char AsciiLower(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + 32) : byte;
}

// Whether find occurs in text at character start pos. Letters are folded only where the
// text holds a single-byte character, never inside a two-byte one.
bool MatchesAt(std::string_view text, size_t pos, std::string_view find, bool caseSensitive) {
    if (text.size() - pos < find.size())
        return false;
    if (caseSensitive)
        return text.compare(pos, find.size(), find) == 0;
    for (size_t i = 0; i < find.size();) {
        auto a = static_cast<unsigned char>(text[pos + i]);
        auto b = static_cast<unsigned char>(find[i]);
        if (IsLeadByte(a)) {
            if (a != b || i + 1 >= find.size() || text[pos + i + 1] != find[i + 1])
                return false;
            i += 2;
            continue;
        }
        if (a != b && !(IsAsciiLetter(a) && AsciiLower(a) == AsciiLower(b)))
            return false;
        ++i;
    }
    return true;
}

// Whether ReplaceText can do its work by CopyWithoutByte.
bool RemovesOneByte(std::string_view find, std::string_view replacement,
                    std::optional<int64_t> start, std::optional<int64_t> count,
                    bool caseSensitive) {
    return caseSensitive && find.size() == 1 && replacement.empty() && (!start || *start <= 1) &&
           !count && !IsLeadByte(static_cast<unsigned char>(find[0]));
}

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

int64_t FindBytes(std::string_view data, std::string_view pattern, int64_t start) {
    if (start < 1 || pattern.empty() || static_cast<uint64_t>(start) > data.size())
        return -1;
    size_t hit = data.find(pattern, static_cast<size_t>(start - 1));
    return hit == std::string_view::npos ? -1 : static_cast<int64_t>(hit) + 1;
}

std::string LeftBytes(std::string_view data, int64_t n) {
    if (n <= 0)
        return {};
    return std::string(data.substr(0, static_cast<size_t>(std::min<uint64_t>(n, data.size()))));
}

std::string RightBytes(std::string_view data, int64_t n) {
    if (n <= 0)
        return {};
    size_t take = static_cast<size_t>(std::min<uint64_t>(n, data.size()));
    return std::string(data.substr(data.size() - take));
}

std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                        std::optional<int64_t> start, std::optional<int64_t> count,
                        bool caseSensitive) {
    size_t from = start && *start > 1 ? static_cast<size_t>(*start - 1) : 0;
    int64_t remaining = count ? *count : std::numeric_limits<int64_t>::max();
    if (RemovesOneByte(find, replacement, start, count, caseSensitive)) {
        std::string result(text.size(), '\0');
        result.resize(CopyWithoutByte(text, find[0], result.data()));
        return result;
    }
    std::string result;
    result.reserve(text.size());
    // Unchanged stretches are copied whole; only matches and a dropped byte cut them.
    size_t runStart = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        auto byte = static_cast<unsigned char>(text[pos]);
        bool mayMatch = remaining > 0 && pos >= from && !find.empty() &&
                        (!caseSensitive || text[pos] == find[0]);
        if (mayMatch && MatchesAt(text, pos, find, caseSensitive)) {
            result.append(text.substr(runStart, pos - runStart));
            result.append(replacement);
            pos += find.size();
            runStart = pos;
            --remaining;
            continue;
        }
        size_t width = IsLeadByte(byte) ? 2 : 1;
        if (pos + width > text.size())
            break;  // a lead byte alone at the end is dropped
        pos += width;
    }
    result.append(text.substr(runStart, pos - runStart));
    return result;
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
