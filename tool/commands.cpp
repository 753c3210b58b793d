#include "tool/commands.h"

void ImportButtonClicked() {}

void PreprocessButtonClicked() {}

void ReprocessButtonClicked() {}
