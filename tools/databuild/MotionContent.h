// Motion: the athletes' clips, posed in code and sampled into the "Clip" generator's keys.
// A motion is either a gait ("Run": legs solved so that each foot is planted once a cycle) or a
// timeline of named poses ("Pose"), each pose a few numbers (hips, trunk, arms, feet) from which
// the legs are solved so that a planted foot stays where the pose puts it (airborne poses place
// the feet from the hips instead), and the arms so that both fists close round a carried or
// planted pole. Rotations are keyed as
// Euler angles of each bone's own frame, continuous, as Quaternion.Euler reads them; curve paths
// are the bones' paths below the athlete's root, the same in every athlete.
//
// The "Motion" generator arguments: {"motion": "Idle" | "Run" | "Pose", "length": s, "loop":
// bool, "advance": metres the hips (and the body mark) move forward over the clip, "shift":
// metres forward the whole clip starts (a clip that follows a run-up), "poses":
// [[t, "pose"(, yaw)], ...] for "Pose" (a third number turns the whole body further, degrees, so
// that a spin runs on through whole turns), "stride" (Run), "carry": "javelin" | "pole" (Run;
// with "pole": [start, end] degrees the carried pole rises ahead over the clip), "target":
// "athlete" (the default: the bones) | "pole" (the carried pole's own pose, keyed on its root:
// its plant end at the pivot, +y up the pole to the grip 4.1 m along, in the athlete root's
// frame)}. The "AnimationSource" expansion yields a prefab whose Animation holds one clip per
// {"name", ...motion arguments} of its "clips" list; with "pole": "Name" it also yields the
// prefab "Name" with the same clips keyed for the carried pole, so pole and athlete play in step.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

bool GenerateMotion(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
bool ExpandAnimationSource(const std::string& name, const nlohmann::ordered_json& arguments,
                           nlohmann::ordered_json& objects, std::string& error);
