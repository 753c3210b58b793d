// A general find-and-replace over double-byte texts: the oracle the tests hold the export's
// one-pass removal (CopyWithoutByte) against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace test_support {

namespace replace_detail {

inline bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

inline unsigned char AsciiLower(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + 32) : byte;
}

// Whether find occurs in text at character start pos. Letters are folded only where the
// text holds a single-byte character, never inside a two-byte one.
inline bool MatchesAt(std::string_view text, size_t pos, std::string_view find,
                      bool caseSensitive) {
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
inline bool RemovesOneByte(std::string_view find, std::string_view replacement,
                           std::optional<int64_t> start, std::optional<int64_t> count,
                           bool caseSensitive) {
    return caseSensitive && find.size() == 1 && replacement.empty() && (!start || *start <= 1) &&
           !count && !IsLeadByte(static_cast<unsigned char>(find[0]));
}

}  // namespace replace_detail

// text with occurrences of find replaced, an occurrence being looked for only where a
// character starts under the double-byte reading. start is 1-based (omitted: the first
// byte), count limits the replacements (omitted: all). A lead byte alone at the very end
// of the text is dropped.
inline std::string ReplaceText(std::string_view text, std::string_view find,
                               std::string_view replacement,
                               std::optional<int64_t> start = std::nullopt,
                               std::optional<int64_t> count = std::nullopt,
                               bool caseSensitive = false) {
    size_t from = start && *start > 1 ? static_cast<size_t>(*start - 1) : 0;
    int64_t remaining = count ? *count : std::numeric_limits<int64_t>::max();
    if (replace_detail::RemovesOneByte(find, replacement, start, count, caseSensitive)) {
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
        if (mayMatch && replace_detail::MatchesAt(text, pos, find, caseSensitive)) {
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

}  // namespace test_support
