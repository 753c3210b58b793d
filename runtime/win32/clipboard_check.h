// What the clipboard's 8-bit text lost on its way from the Unicode text another program
// placed: the characters the code page cannot hold, each replaced by its default character.
#pragma once

#include <cstdint>
#include <string_view>

struct ReplacedCharacters {
    int64_t count = 0;
    // The table row and column (from 0) of the first.
    int64_t row = 0;
    int64_t column = 0;
};

// Compares ansiText, the clipboard's CF_TEXT, with its CF_UNICODETEXT; only while this
// thread holds the clipboard open (a ClipboardTextReader lives). Nothing is counted when the
// text holds no default character, so a table without one costs a single scan.
ReplacedCharacters FindReplacedCharacters(std::string_view ansiText);

// At the program's end: the text the program offered, if it is still the clipboard's, is
// rendered into the clipboard so that it outlives the program.
void FlushClipboardAtExit();
