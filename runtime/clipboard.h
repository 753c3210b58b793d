// The system clipboard as plain 8-bit text (CF_TEXT), declared once and implemented per
// platform: the Win32 clipboard in the program, an in-memory one in the portable tests.
#pragma once

#include <string>
#include <string_view>

// A copy of the clipboard's text up to its first NUL; the empty text when the clipboard
// cannot be opened or holds no text. The clipboard is not held open after the call.
std::string GetClipboardText();

// Empties the clipboard and places text with its NUL as its only content; false when the
// clipboard could not be opened or the memory could not be had.
bool SetClipboardText(std::string_view text);

// The grid's copy: offers text (without its NUL) as the clipboard's only content. Throws
// when the clipboard refuses it or memory runs out.
void OfferClipboardText(std::string_view text);
