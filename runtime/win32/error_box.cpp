#include "runtime/win32/error_box.h"

void ReportHandlerError(std::exception_ptr) noexcept {}
