// The process-wide copy buffer behind the GUI's copy and paste (no system pasteboard).
// Main thread only.
#pragma once

#include <string>

std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
