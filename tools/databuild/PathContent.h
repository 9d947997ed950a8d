// PathContent: camera and race paths as content expansions. A path is a root object "N" carrying
// the path behaviour, with path points "N/P0", "N/P1", ... as its children in order, each carrying
// the point behaviour ("PathPoint") and two children "In" and "Out" carrying the handle behaviour
// ("PathHandle", "Side" 1 and 2) at the handles' places. The curve through them is a chain of cubic
// Bezier segments (a point, its out handle, the next point's in handle, the next point), evaluated
// by a parameter that steps through the segments evenly.
//
// Arguments both expansions take:
//   "script"    the path behaviour's class (default "CameraPath"; a discipline's path class)
//   "fields"    the path behaviour's serialized fields ({"ConstantSpeed": 1, "Closed": 1, ...})
//   "position"  [x, y, z] of the root (default the origin); "yaw" degrees about y (default 0)
//   "children"  names of empty child objects added after the points ("N/<name>"), such as the
//               object a camera controller that follows the path is attached to
// "PathRig" also takes
//   "points"    two or more points, each [x, y, z] or {"at": [x, y, z], "in": [x, y, z],
//               "out": [x, y, z]} with the handles as offsets from the point. Handles left out
//               follow the neighbours (a third of the way along the line through them, or
//               towards the one neighbour at an open path's ends), so the curve runs smoothly
//               through every point; a path whose "fields" set "Closed" wraps round.
// "OvalPath" lays a race path along the centre of a lane of the stadium's oval track (straights
// 100, inner radius 36.5, 6 lanes of 2; the home straight runs along +x at z -36.5 .. -48.5 from
// its start line at x -50), counter-clockwise seen from above:
//   "lane"      1 (inside) to 6, default 1
//   "laps"      the length in laps of that lane, above 0 up to 10, default 1
//   "start"     where it starts: metres along the lane from the home straight's start line,
//               default 0 (100 is the finish line)
// Its segments are equally long (10 m at most), so the parameter runs along it at an even speed.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace paths
{
// The longest segment of an oval path.
const float kOvalSegmentLength = 10.0f;

// The lane's lap length: both straights and both half circles at the lane's centre.
float OvalLapLength(int lane);

bool ExpandPathRig(const std::string& name, const nlohmann::ordered_json& arguments, nlohmann::ordered_json& objects,
                   std::string& error);
bool ExpandOvalPath(const std::string& name, const nlohmann::ordered_json& arguments, nlohmann::ordered_json& objects,
                    std::string& error);
} // namespace paths
