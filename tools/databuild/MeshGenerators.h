// MeshGenerators: the meshes no one modelled, made in code. The built-in primitives (box, sphere,
// capsule, cylinder, plane) and the benchmark stadium's track, each with normals, UVs and
// tangents. Front faces are clockwise seen from outside, so the generated normals agree with
// the ones Mesh::RecalculateNormals computes. Every shape is centred on the origin.
//
// The content generators "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Track" and
// "SkinnedTube" build one and return its serialized fields; "compression" 1 to 3 stores it packed.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

class Mesh;

// Edge `size`.
void BuildBoxMesh(Mesh& mesh, float size);
// Diameter 2 * radius; `rings` bands from pole to pole, `segments` around.
void BuildSphereMesh(Mesh& mesh, float radius, int rings, int segments);
// Total height `height` along y (hemispheres included), diameter 2 * radius.
void BuildCapsuleMesh(Mesh& mesh, float radius, float height, int rings, int segments);
// Height along y, diameter 2 * radius, with caps.
void BuildCylinderMesh(Mesh& mesh, float radius, float height, int segments);
// A size x size square in the xz plane facing +y, `divisions` quads a side.
void BuildPlaneMesh(Mesh& mesh, float size, int divisions);

// A skinned tube along +y from 0 to `length`, radius `radius`: `rings` rings of `sides` vertices
// (rings x sides vertices, closed around, open at the ends), and `bones` bones spaced evenly along
// the axis from y 0 to y `length` (bind pose i: the inverse of bone i's placement, a translation).
// Each vertex leans on the four nearest bones, weights descending and summing to 1.
void BuildSkinnedTubeMesh(Mesh& mesh, float radius, float length, int rings, int sides, int bones);

// The stadium: two straights of length `straight` joined by half circles whose inner edge has
// radius `radius`, `lanes` lanes of `laneWidth` each, `curveSegments` segments per half circle.
// Sub-mesh 0 the running surface, 1 the infield inside it, 2 (with `stand`) a raised stand ring
// outside it.
struct TrackShape
{
    float straight = 84.39f;
    float radius = 36.5f;
    int lanes = 8;
    float laneWidth = 1.22f;
    int curveSegments = 32;
    bool stand = false;
};
// False with `error` (the mesh untouched) when the shape needs more vertices than a mesh takes.
bool BuildTrackMesh(Mesh& mesh, const TrackShape& shape, std::string& error);

// The mesh's serialized fields (without m_Name), stored packed with `compression` 1 to 3.
bool EncodeMeshFields(Mesh& mesh, int compression, nlohmann::ordered_json& fields, std::string& error);

// The generators' table rows.
bool GenerateBoxMesh(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
bool GenerateSphereMesh(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
bool GenerateCapsuleMesh(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
bool GenerateCylinderMesh(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
bool GeneratePlaneMesh(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
bool GenerateSkinnedTubeMesh(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields,
                             std::string& error);
bool GenerateTrackMesh(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
