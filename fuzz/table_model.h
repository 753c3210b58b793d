// The clipboard table reading and the export's cell writing, written out byte by byte as the
// rules say, for the fuzz targets to check the real ones against. Slow and plain on purpose.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace table_model {

using Lines = std::vector<std::vector<std::string>>;

inline bool EndsField(char byte) {
    return byte == '\t' || byte == '\r' || byte == '\n';
}

// Each field as the cell receives it before trimming: a quoted one with its quotes resolved.
inline Lines Read(std::string_view text) {
    Lines lines;
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        std::vector<std::string> line;
        for (;;) {
            size_t end = std::string_view::npos;
            if (text[pos] == '"') {
                // Quotes pair up from the one after the opening quote; the first left alone
                // is the candidate.
                size_t close = std::string_view::npos;
                for (size_t j = pos + 1; j < n; ++j) {
                    if (text[j] != '"')
                        continue;
                    if (j + 1 < n && text[j + 1] == '"') {
                        ++j;
                        continue;
                    }
                    close = j;
                    break;
                }
                if (close != std::string_view::npos &&
                    (close + 1 == n || EndsField(text[close + 1]))) {
                    std::string field;
                    for (size_t j = pos + 1; j < close; ++j) {
                        field.push_back(text[j]);
                        if (text[j] == '"')
                            ++j;
                    }
                    line.push_back(field);
                    end = close + 1;
                }
            }
            if (end == std::string_view::npos) {
                end = pos;
                while (end < n && !EndsField(text[end]))
                    ++end;
                line.emplace_back(text.substr(pos, end - pos));
            }
            if (end >= n) {
                pos = n;
                break;
            }
            pos = end + 1;
            if (text[end] == '\t') {
                if (pos == n)
                    break;
                continue;
            }
            if (text[end] == '\r' && pos < n && text[pos] == '\n')
                ++pos;
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

// Which bytes are the second byte of a character, reading from the first.
inline std::vector<bool> TrailBytes(std::string_view text) {
    std::vector<bool> trail(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
            trail[++i] = true;
    }
    return trail;
}

inline bool IsWhiteSpace(char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

inline std::string Trim(std::string_view text) {
    const std::vector<bool> trail = TrailBytes(text);
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]) && !trail[end - 1])
        --end;
    return std::string(text.substr(begin, end - begin));
}

// A cell without its spaces; a lead byte alone at its end stays.
inline std::string WithoutSpaces(std::string_view text) {
    const std::vector<bool> trail = TrailBytes(text);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' || trail[i])
            out.push_back(text[i]);
    }
    return out;
}

inline bool EndsInLoneLead(std::string_view text) {
    if (text.empty() || !IsLeadByte(static_cast<unsigned char>(text.back())))
        return false;
    return !TrailBytes(text).back();
}

// The export's text of a table of cells: each without spaces, quoted when it holds a TAB,
// CR, LF or quote; TAB between cells, LF between rows; a lone lead byte ending it dropped.
inline std::string Export(const std::vector<std::vector<std::string>>& cells) {
    std::string out;
    bool loneLeadAtEnd = false;
    for (size_t r = 0; r < cells.size(); ++r) {
        for (size_t c = 0; c < cells[r].size(); ++c) {
            const std::string cell = WithoutSpaces(cells[r][c]);
            if (cell.find_first_of("\t\r\n\"") != std::string::npos) {
                out.push_back('"');
                for (char byte : cell) {
                    out.push_back(byte);
                    if (byte == '"')
                        out.push_back('"');
                }
                out.push_back('"');
                loneLeadAtEnd = false;
            } else {
                out += cell;
                loneLeadAtEnd = EndsInLoneLead(cell);
            }
            if (c + 1 < cells[r].size()) {
                out.push_back('\t');
                loneLeadAtEnd = false;
            }
        }
        if (r + 1 < cells.size()) {
            out.push_back('\n');
            loneLeadAtEnd = false;
        }
    }
    if (loneLeadAtEnd)
        out.pop_back();
    return out;
}

}  // namespace table_model
