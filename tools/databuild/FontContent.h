// FontContent: fonts baked with FreeType. Two generators share their arguments
// {"file": font file, "size": pixel size, "characters": [[first, last], ...]} (characters
// default to printable ASCII and Latin-1): "FontAtlas" gives the glyph texture (Alpha8, 256
// wide, glyphs packed in code order), "FontGlyphs" the table font that reads it. The same file
// and arguments give the same bytes on every run; a missing font file fails the build.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

bool GenerateFontAtlas(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
bool GenerateFontGlyphs(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
