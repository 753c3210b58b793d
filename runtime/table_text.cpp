#include "runtime/table_text.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr size_t kNone = std::string_view::npos;

bool EndsField(char byte) {
    return byte == '\t' || byte == '\r' || byte == '\n';
}

int32_t SaturatingIncrement(int32_t count) {
    return count < std::numeric_limits<int32_t>::max() ? count + 1 : count;
}

}  // namespace

// Cells are short, so the bytes are read eight at a time rather than with a call per field.
size_t TableTextReader::OrdinaryEnd(size_t from) const {
    const char* const begin = text_.data();
    const char* p = begin + from;
    const char* const end = begin + text_.size();
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (uint64_t hits =
                ByteMatches(word, '\t') | ByteMatches(word, '\r') | ByteMatches(word, '\n'))
            return static_cast<size_t>(p - begin) + std::countr_zero(hits) / 8;
    }
    while (p < end && !EndsField(*p))
        ++p;
    return static_cast<size_t>(p - begin);
}

// The searches go forward only: a search from inside the stretch the last one crossed finds
// what that one found, so every byte is looked at a bounded number of times.
size_t TableTextReader::FirstOddRunEnd(size_t from) {
    if (searchedFrom_ != kNone && from >= searchedFrom_ && from <= foundRunStart_)
        return foundRunEnd_;
    searchedFrom_ = from;
    for (size_t at = from; at < text_.size();) {
        const void* hit = std::memchr(text_.data() + at, '"', text_.size() - at);
        if (!hit)
            break;
        const size_t start = static_cast<size_t>(static_cast<const char*>(hit) - text_.data());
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
    if (close + 1 < text_.size() && !EndsField(text_[close + 1]))
        return kNone;
    return close;
}

TableField TableTextReader::Next() {
    TableField field;
    size_t end;
    size_t close = pos_ < text_.size() && text_[pos_] == '"' ? QuotedEnd(pos_) : kNone;
    if (close != kNone) {
        field.text = text_.substr(pos_ + 1, close - pos_ - 1);
        field.quoted = true;
        end = close + 1;
    } else {
        end = OrdinaryEnd(pos_);
        field.text = text_.substr(pos_, end - pos_);
    }
    if (end >= text_.size()) {
        field.lastInLine = true;
        pos_ = text_.size();
    } else if (text_[end] == '\t') {
        pos_ = end + 1;
        // A TAB that ends the text opens no further field.
        field.lastInLine = pos_ == text_.size();
    } else {
        field.lastInLine = true;
        pos_ = end + 1;
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
    }
    return field;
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

TableSize MeasureClipboardTable(std::string_view text) {
    TableSize shape;
    TableTextReader reader(text);
    while (!reader.AtEnd()) {
        int32_t fields = 0;
        for (bool lineEnded = false; !lineEnded;) {
            lineEnded = reader.Next().lastInLine;
            fields = SaturatingIncrement(fields);
        }
        shape.rows = SaturatingIncrement(shape.rows);
        shape.columns = std::max(shape.columns, fields);
    }
    return shape;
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
