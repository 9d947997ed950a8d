// Animation clips in the data build. The "Clip" generator builds a clip's fields by running a
// real clip: keys added by time and value, curves set component by component, rotations made
// continuous. A compressed clip given with plain rotation curves is packed by the clip's own
// writer; a clip given with packed records (a dump fed back) is stored as given.
//
// Threads: the data-build tool's one thread.
#pragma once

#include "tools/databuild/ClassTypeTrees.h"

#include <nlohmann/json.hpp>

#include <string>

// Arguments (every one optional): "sampleRate", "wrapMode", "compressed" (bool), "rotations"
// [{"path", "keys": [[t, x°, y°, z°], ...]}] (Euler angles as scripts give them),
// "positions" and "scales" [{"path", "keys": [[t, x, y, z], ...]}], "floats" [{"path",
// "classID", "attribute", "keys": [[t, v], ...]}], "events" [{"time", "functionName", "data",
// "floatParameter", "intParameter", "messageOptions"}].
bool GenerateClip(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);

// With "m_Compressed" set and plain "m_RotationCurves" given, replaces them by the packed
// "m_CompressedRotationCurves" the clip's writer makes; other fields are left alone.
bool PackCompressedClipRotations(const ClassTypeTrees::Entry& entry, nlohmann::ordered_json& fields,
                                 std::string& error);
