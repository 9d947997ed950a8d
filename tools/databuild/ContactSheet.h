// ContactSheet: the data-build tool's review outputs. ComposeSheet lays captured pages (PNG files)
// out on one labelled picture, in the order given, with an index of their names at the top;
// ComposeSoundSheet renders every synthesised sound of some content files into one WAV file, 0.5 s
// of silence apart (a loop twice over, so that its seam is heard), with a text list of where each
// starts.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `out` (PNG). A page's label is its file name without folder and extension.
bool ComposeSheet(const std::string& out, const std::vector<std::string>& pages, std::string& error);

// The sheet's layout: how many pages a row holds for pages of this width.
int SheetColumnsForPageWidth(int pageWidth);

// Writes `out` (22,050 Hz mono 16-bit WAV) and `offsets` (one line a sound: start in seconds,
// length in seconds, name, "(loop, twice)" for a loop), the sounds in the content files' order.
bool ComposeSoundSheet(const std::string& out, const std::string& offsets, const std::vector<std::string>& contentFiles,
                       std::string& error);
