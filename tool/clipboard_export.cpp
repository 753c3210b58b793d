#include "tool/clipboard_export.h"

#include <optional>

#include "runtime/clipboard.h"
#include "runtime/text.h"

// One pass from the clipboard's memory into the memory of the new text, so a whole export
// is neither copied out first nor copied in after. Memory running out throws, so that no
// empty text is written over the user's table.
void StripClipboardSpaces() {
    std::optional<ClipboardTextBuffer> stripped;
    {
        ClipboardTextReader old;
        stripped.emplace(old.Text().size());
        stripped->Shrink(CopyWithoutByte(old.Text(), ' ', stripped->Data()));
    }
    // Nothing is reported when the write fails: the user sees the old clipboard.
    PlaceClipboardText(std::move(*stripped));
}
