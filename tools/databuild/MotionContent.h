// Motion: the athletes' clips, posed in code and sampled into the "Clip" generator's keys.
// A motion is either a gait ("Run": legs solved so that each foot is planted once a cycle) or a
// timeline of named poses ("Pose"), each pose a few numbers (hips, trunk, arms, feet) from which
// the legs are solved so that a planted foot stays where the pose puts it. Rotations are keyed as
// Euler angles of each bone's own frame, continuous, as Quaternion.Euler reads them; curve paths
// are the bones' paths below the athlete's root, the same in every athlete.
//
// The "Motion" generator arguments: {"motion": "Idle" | "Run" | "Pose", "length": s, "loop":
// bool, "advance": metres the hips (and the body mark) move forward over the clip, "poses":
// [[t, "pose"], ...] for "Pose"}. The "AnimationSource" expansion yields a prefab whose
// Animation holds one clip per {"name", ...motion arguments} of its "clips" list.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

bool GenerateMotion(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
bool ExpandAnimationSource(const std::string& name, const nlohmann::ordered_json& arguments,
                           nlohmann::ordered_json& objects, std::string& error);
