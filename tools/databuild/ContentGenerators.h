// ContentGenerators: the named C++ functions that produce the fields of content no one draws
// (meshes, textures, sounds, clips). A content object names one with "generator" and passes it
// "arguments"; the fields it returns are the object's, under any "fields" the object gives.
// Generators must be deterministic: the same arguments give the same fields on every run.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Fills `fields` (a JSON object) from `arguments`; false with `error` on bad arguments.
typedef bool (*ContentGenerator)(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);

// Null for an unknown name.
ContentGenerator FindContentGenerator(const std::string& name);
