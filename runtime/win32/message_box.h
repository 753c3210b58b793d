// The runtime's message box: owner-less, and task-modal unless asked to be system-modal, so
// that the program's windows take no input while it is up.
#pragma once

#include <string_view>

// content and caption are UTF-8; flags are the MessageBox type flags. Returns the button.
int ShowMessageBox(std::string_view content, unsigned flags, std::string_view caption);
