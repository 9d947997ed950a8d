// StadiumContent: the stadium kit and the implements, as content expansions. Every piece is built
// of flat-coloured shapes (one sub-mesh and one "Diffuse" material per colour) and carries only
// the colliders its events need: the stadium's ground is the one collider an implement can come
// to rest on, so a thrown implement always ends on the ground; the bars' fall triggers fill the
// space below their pegs, so a bar that leaves its pegs rests inside one.
//
// Pieces (all with the optional arguments "position": [x, y, z] and "yaw": degrees):
//   "Stadium"          track (straights 100, inner radius 36.5, 6 lanes of 2; the home straight
//                      runs along +x at z -36.5 .. -48.5, its start line at x -50 and its finish
//                      line at x 50), lane lines, stands, crowd quads and the ground collider
//   "HighJump"         fan, uprights on their mounts, mat 5 x 4 x 0.7 behind the bar (+z), and
//                      the bar object "N/Bar" (tagged "barTag", a tag number, when given) whose
//                      mount "N/Bar/BarMount" at "height" (default 2.0) carries the 4 m, 2 kg
//                      crossbar on its pegs, the fall trigger, the fault volume "BarFault" under
//                      the crossbar and the two "BarMarker" flags beside it
//   "LongJump"         runway along +z ending at the board (the root), pit beyond it
//   "PoleVault"        runway along +z, box at the root, uprights, mat, and the bar object "N/Bar"
//                      (tagged "barTag" when given) whose stand "N/Bar/BarStand" at "height"
//                      (default 4.5, at most 7.0) carries the 4.5 m, 2 kg bar on its pegs, the
//                      fall trigger, the contact trigger under the bar and the pass trigger
//                      beyond its plane
//   "ThrowingCircle"   "kind": "discus" (2.5 m circle) or "shot" (2.135 m, stop board); sector
//                      lines along +z
//   "JavelinRunway"    runway along +z ending at the arc (radius 8) at the root; sector lines
//   "Hurdle"           a 1.0 m hurdle across +x running, light rigid body, box colliders and
//                      the hurdle behaviour
//   "Equipment"        "kind": "Discus", "Shot", "Javelin", "Pole" or "FreePole"
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace stadium
{
// Heights and sizes the tests and the events rely on.
const float kStraight = 100.0f;
const float kInnerRadius = 36.5f;
const int kLanes = 6;
const float kLaneWidth = 2.0f;
const float kHurdleHeight = 1.0f;
const float kHighJumpBarLength = 4.0f;
const float kPoleVaultBarLength = 4.5f;
// The crossbar's square section; it rests this much above its peg height.
const float kBarThickness = 0.03f;

bool ExpandStadium(const std::string& name, const nlohmann::ordered_json& arguments, nlohmann::ordered_json& objects,
                   std::string& error);
bool ExpandHighJump(const std::string& name, const nlohmann::ordered_json& arguments, nlohmann::ordered_json& objects,
                    std::string& error);
bool ExpandLongJump(const std::string& name, const nlohmann::ordered_json& arguments, nlohmann::ordered_json& objects,
                    std::string& error);
bool ExpandPoleVault(const std::string& name, const nlohmann::ordered_json& arguments, nlohmann::ordered_json& objects,
                     std::string& error);
bool ExpandThrowingCircle(const std::string& name, const nlohmann::ordered_json& arguments,
                          nlohmann::ordered_json& objects, std::string& error);
bool ExpandJavelinRunway(const std::string& name, const nlohmann::ordered_json& arguments,
                         nlohmann::ordered_json& objects, std::string& error);
bool ExpandHurdle(const std::string& name, const nlohmann::ordered_json& arguments, nlohmann::ordered_json& objects,
                  std::string& error);
bool ExpandEquipment(const std::string& name, const nlohmann::ordered_json& arguments, nlohmann::ordered_json& objects,
                     std::string& error);

// The crowd sheet: {"width", "height"} (default 128 x 64), two cells side by side, the crowd with
// arms down on the left and arms up on the right, as an RGBA32 texture.
bool GenerateCrowdSheet(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
} // namespace stadium
