// The export's last step: the clipboard text rewritten without a single space byte.
#pragma once

// Reads the clipboard text, drops every space byte (a byte from 0x80 up takes the byte
// after it along, as one character) and writes the result back, even when it is empty.
void StripClipboardSpaces();
