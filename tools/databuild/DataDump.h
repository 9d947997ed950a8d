// DataDump: prints a serialized file as content JSON: the header, the metadata and the
// external references under "file" (which the build ignores), and each object of the table
// with its class, a name ("<Class>#<path ID>") that the file's references use, its table
// entry under "table", and its fields decoded through the class's type tree. Fed back to the
// build as the content of the same Data file, it rebuilds the same bytes.
//
// Threads: the data-build tool's one thread.
#pragma once

#include "tools/databuild/ClassTypeTrees.h"

#include <nlohmann/json.hpp>

#include <string>

// False with `error` when the file cannot be read, is not a serialized file the engine's
// reader could parse (SerializedFileMetadata.h), or holds an object that does not decode.
bool DumpSerializedFile(const std::string& path, ClassTypeTrees& trees, nlohmann::ordered_json& document, std::string& error);
