#include "runtime/table_text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "runtime/parallel.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

// How many bytes ByteMatches marked: their bits summed by a multiplication, as a popcount
// instruction is not there on every processor the program is built for.
int CountMarked(uint64_t marks) {
    return static_cast<int>(((marks >> 7) * 0x0101010101010101) >> 56);
}

int32_t SaturatingCount(int64_t count) {
    return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

// Where the line after the first line end at or after `at` begins, or the text's end.
size_t LineStartAfter(std::string_view text, size_t at) {
    size_t end = at;
    while (end + 8 <= text.size()) {
        uint64_t word;
        std::memcpy(&word, text.data() + end, sizeof word);
        if (const uint64_t ends = ByteMatches(word, '\r') | ByteMatches(word, '\n')) {
            end += static_cast<size_t>(std::countr_zero(ends)) / 8;
            break;
        }
        end += 8;
    }
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    if (end >= text.size())
        return text.size();
    return end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
}

// The lines of one part of a text: from `from`, a line start, up to the first line end at or
// past `until`.
constexpr int64_t kPartNoteEvery = 256;
struct MeasuredPart {
    int64_t lines = 0;
    int64_t columns = 0;
    size_t end = 0;             // where its last line ended
    std::vector<size_t> notes;  // where lines 0, kPartNoteEvery, ... of it begin
};

MeasuredPart MeasurePart(std::string_view text, size_t from, size_t until) {
    MeasuredPart part;
    TableTextReader reader(text.substr(from));
    while (!reader.AtEnd() && from + reader.Offset() < until) {
        if (part.lines % kPartNoteEvery == 0)
            part.notes.push_back(from + reader.Offset());
        part.columns = std::max(part.columns, reader.SkipLine());
        ++part.lines;
    }
    part.end = from + reader.Offset();
    return part;
}

}  // namespace

// The searches go forward only: a search from inside the stretch the last one crossed finds
// what that one found, so every byte is looked at a bounded number of times.
size_t TableTextReader::FirstOddRunEnd(size_t from) {
    if (searchedFrom_ != kNone && from >= searchedFrom_ && from <= foundRunStart_)
        return foundRunEnd_;
    searchedFrom_ = from;
    for (size_t at = from; at < text_.size();) {
        const size_t hit = FindByte(text_.substr(at), '"');
        if (hit == std::string_view::npos)
            break;
        const size_t start = at + hit;
        size_t stop = start;
        while (stop < text_.size() && text_[stop] == '"')
            ++stop;
        if ((stop - start) % 2 == 1) {
            foundRunStart_ = start;
            foundRunEnd_ = stop - 1;
            return foundRunEnd_;
        }
        at = stop;
    }
    foundRunStart_ = text_.size();
    foundRunEnd_ = kNone;
    return kNone;
}

size_t TableTextReader::QuotedEnd(size_t open) {
    // The quotes right after the opening one pair up among themselves; an odd one left over
    // is the candidate.
    size_t stop = open + 1;
    while (stop < text_.size() && text_[stop] == '"')
        ++stop;
    const size_t close = (stop - open - 1) % 2 == 1 ? stop - 1 : FirstOddRunEnd(stop);
    if (close == kNone)
        return kNone;
    if (close + 1 < text_.size() && !EndsTableField(text_[close + 1]))
        return kNone;
    return close;
}

std::string_view ResolveQuotes(const TableField& field, std::string& scratch) {
    if (!field.quoted || field.text.find('"') == std::string_view::npos)
        return field.text;
    scratch.clear();
    for (size_t at = 0; at < field.text.size(); ++at) {
        scratch.push_back(field.text[at]);
        if (field.text[at] == '"')
            ++at;  // the second of a doubled pair
    }
    return scratch;
}

// Ordinary fields are only counted: their TABs eight at a time. Only a quote right after a
// separator, where a quoted field may open, goes to Next().
int64_t TableTextReader::SkipLine() {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    auto endLine = [&](const char* lineEnd) {
        pos_ = static_cast<size_t>(lineEnd - begin) + 1;
        if (*lineEnd == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
    };
    int64_t fields = 1;
    for (;;) {
        if (pos_ < text_.size() && text_[pos_] == '"') {
            if (Next().lastInLine)
                return fields;
            ++fields;
            continue;
        }
        // From here to a line end, the text's end or a quote after a TAB.
        const char* p = begin + pos_;
        const char* quote = nullptr;
        while (!quote && end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const uint64_t ends = ByteMatches(word, '\r') | ByteMatches(word, '\n');
            uint64_t tabs = ByteMatches(word, '\t');
            if (ends)
                tabs &= (ends & -ends) - 1;
            if (const uint64_t opens = (tabs << 8) & ByteMatches(word, '"')) {
                const int at = std::countr_zero(opens) / 8;
                fields += CountMarked(tabs & ((uint64_t{1} << (8 * at)) - 1));
                quote = p + at;
                break;
            }
            fields += CountMarked(tabs);
            if (ends) {
                endLine(p + std::countr_zero(ends) / 8);
                return fields;
            }
            if ((tabs >> 63) && end - p > 8 && p[8] == '"')
                quote = p + 8;
            p += 8;
        }
        for (; !quote && p < end; ++p) {
            if (*p == '\r' || *p == '\n') {
                endLine(p);
                return fields;
            }
            if (*p == '\t') {
                ++fields;
                if (end - p > 1 && p[1] == '"')
                    quote = p + 1;
            }
        }
        if (!quote) {
            pos_ = text_.size();
            // A TAB that ends the text opens no further field.
            return text_.back() == '\t' ? fields - 1 : fields;
        }
        pos_ = static_cast<size_t>(quote - begin);
    }
}

TableSize MeasureClipboardTable(std::string_view text) {
    std::vector<size_t> noted;
    return MeasureClipboardTable(text, std::numeric_limits<int32_t>::max(), noted);
}

// Measured in parts side by side, each from a line start found by its line end alone. A part
// is right when the one before ended exactly where it began; a quoted field that ran across
// a part's start shows as a mismatch, and the text from there is measured again in one piece.
TableSize MeasureClipboardTable(std::string_view text, int32_t every,
                                std::vector<size_t>& lineStarts) {
    const size_t parts = PartsFor(static_cast<int64_t>(text.size() / 8));
    std::vector<size_t> from(parts + 1, text.size());
    from[0] = 0;
    for (size_t part = 1; part < parts; ++part)
        from[part] = std::max(from[part - 1], LineStartAfter(text, text.size() / parts * part));
    std::vector<MeasuredPart> measured(parts);
    RunParts(parts,
             [&](size_t part) { measured[part] = MeasurePart(text, from[part], from[part + 1]); });
    size_t right = 1;
    while (right < parts && measured[right - 1].end == from[right])
        ++right;
    if (right < parts) {
        measured.resize(right);
        measured.push_back(MeasurePart(text, measured.back().end, text.size()));
    }

    lineStarts.clear();
    int64_t lines = 0;
    int64_t columns = 0;
    for (const MeasuredPart& part : measured) {
        // The lines to note that lie in this part, each found from the nearest the part noted.
        const int64_t firstNoted = (lines + every - 1) / every * every;
        for (int64_t line = firstNoted; line < lines + part.lines; line += every) {
            const int64_t local = line - lines;
            const size_t near = part.notes[static_cast<size_t>(local / kPartNoteEvery)];
            TableTextReader reader(text.substr(near));
            for (int64_t skip = local % kPartNoteEvery; skip > 0; --skip)
                reader.SkipLine();
            lineStarts.push_back(near + reader.Offset());
        }
        lines += part.lines;
        columns = std::max(columns, part.columns);
    }
    return {SaturatingCount(lines), SaturatingCount(columns)};
}

TablePosition FieldAt(std::string_view text, size_t offset) {
    TablePosition position;
    TableTextReader reader(text);
    while (!reader.AtEnd()) {
        for (position.column = 0;; ++position.column) {
            const TableField field = reader.Next();
            // A field's text ends where its separator or closing quote begins.
            const size_t fieldEnd =
                static_cast<size_t>(field.text.data() - text.data()) + field.text.size();
            if (offset <= fieldEnd + field.quoted || reader.AtEnd())
                return position;
            if (field.lastInLine)
                break;
        }
        ++position.row;
    }
    return position;
}

bool NeedsQuotes(std::string_view cell) {
    return cell.find_first_of("\t\r\n\"") != std::string_view::npos;
}

size_t QuotedSize(std::string_view cell) {
    return cell.size() + 2 + static_cast<size_t>(std::count(cell.begin(), cell.end(), '"'));
}

char* WriteQuoted(std::string_view cell, char* out) {
    *out++ = '"';
    for (char byte : cell) {
        *out++ = byte;
        if (byte == '"')
            *out++ = '"';
    }
    *out++ = '"';
    return out;
}
