// DataDump: prints a serialized file as content JSON: the header, the metadata and the
// external references under "file" (which the build ignores), and each object of the table
// with its class, a name ("<Class>#<path ID>") that the file's references use, its table
// entry under "table", "pathID" where the ID is not the one its place in the table gives (a pinned
// one), and its fields decoded through the class's type tree. Fed back to the
// build as the content of the same Data file, it rebuilds the same bytes when every object
// decoded.
//
// Threads: the data-build tool's one thread.
#pragma once

#include "tools/databuild/ClassTypeTrees.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// An object whose bytes do not all decode (a class unknown here, fields that end early or
// before the object's end, a value no field can hold) keeps the fields that decoded, gets an
// "undecoded" entry {"offset": where the rest begins, "bytes": the rest in hex} and adds one
// line to `warnings` naming the file and the object.
//
// False with `error` only when the file cannot be read or is not a serialized file the engine's
// reader could parse (SerializedFileMetadata.h).
bool DumpSerializedFile(const std::string& path, ClassTypeTrees& trees, nlohmann::ordered_json& document,
                        std::vector<std::string>& warnings, std::string& error);
