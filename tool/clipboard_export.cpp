#include "tool/clipboard_export.h"

#include "runtime/clipboard.h"
#include "runtime/text.h"

void StripClipboardSpaces() {
    std::string stripped =
        ReplaceText(GetClipboardText(), " ", "", std::nullopt, std::nullopt, true);
    // Nothing is reported when the write fails: the user sees the old clipboard.
    SetClipboardText(stripped);
}
