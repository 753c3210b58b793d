#include "runtime/clipboard.h"

std::string GetClipboardText() { return {}; }

bool SetClipboardText(std::string_view) { return false; }

void OfferClipboardText(std::string_view) {}
