// The three buttons' commands: import from the clipboard, and the two layouts.
#pragma once

void ImportButtonClicked();
void PreprocessButtonClicked();
void ReprocessButtonClicked();
