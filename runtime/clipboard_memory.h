// An in-memory clipboard for the portable tests, fuzzers and benchmarks.
#pragma once

#include <optional>
#include <string>

namespace memory_clipboard {

// The clipboard's raw CF_TEXT bytes, NUL included; nullopt when it holds no text.
std::optional<std::string>& Content();

// While true, the clipboard behaves as if another program held it open.
bool& HeldOpen();

}  // namespace memory_clipboard
