// Byte-string operations over texts in the ANSI code page (GBK on the users' machines).
// Every rule here works on bytes; no text is ever decoded into characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The lead bytes of the system's code page: each starts a two-byte character together with
// the byte after it. Until the program sets its own, those of code page 936 (GBK).
struct LeadByteRange {
    unsigned char first;
    unsigned char last;
};
inline constexpr LeadByteRange kCodePage936LeadBytes[] = {{0x81, 0xFE}};
void SetLeadByteRanges(std::span<const LeadByteRange> ranges);

namespace text_detail {
std::array<bool, 256> LeadByteTable(std::span<const LeadByteRange> ranges);
inline std::array<bool, 256> leadBytes = LeadByteTable(kCodePage936LeadBytes);
}  // namespace text_detail

inline bool IsLeadByte(unsigned char byte) {
    return text_detail::leadBytes[byte];
}

// Whether the byte at pos is the second byte of a two-byte character, text being read from
// its first byte. A byte that is no lead byte ends a character, so only the run of lead bytes
// just before pos counts.
bool IsTrailByteAt(std::string_view text, size_t pos);

// Space, TAB, LF, VT, FF and CR.
constexpr bool IsWhiteSpaceByte(unsigned char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// Eight bytes of a text at once, the first byte lowest (as on every machine the tool runs
// on): bit 7 of each byte of the result is set exactly where word's byte equals byte.
constexpr uint64_t ByteMatches(uint64_t word, unsigned char byte) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
    const uint64_t x = word ^ (uint64_t{0x0101010101010101} * byte);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Where the first `byte` of text lies, or npos: eight bytes a step, for texts of many
// megabytes, which the C runtime under Wine searches one byte at a time.
size_t FindByte(std::string_view text, char byte);

// A setting's text as a 32-bit integer: full-width forms folded first, then leading white
// space, one sign and decimal digits. No digits give 0; a run beyond the range saturates.
int32_t ToInteger(std::string_view text);

// text without the removed byte, which is no lead byte, written to out, which has room for
// text.size() bytes and may be text's own buffer; gives the length written. A byte read as
// the second of a two-byte character stays, and a lead byte alone at the very end is dropped
// unless keepLoneLead: for a piece of a longer text, whose next byte is its partner.
size_t CopyWithoutByte(std::string_view text, char removed, char* out, bool keepLoneLead = false);
