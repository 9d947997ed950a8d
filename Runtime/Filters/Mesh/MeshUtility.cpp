// Normals, strip conversion and the stripifier.
//
// The stripifier links each triangle to its neighbours across its three edges (edge 0 is (a, b),
// 1 is (a, c), 2 is (b, c)), then grows strips greedily from the least connected triangles and
// joins them with degenerate bridges. Edges are matched by sorting, so the order of equal keys
// is the order of the triangles, which keeps the result deterministic.
#include "Runtime/Filters/Mesh/MeshUtility.h"

#include <algorithm>
#include <array>
#include <cmath>

// Computes smooth vertex normals and converts between triangle lists and triangle strips. Strips
// are read as overlapping runs of three indices, where runs with a repeated vertex draw nothing
// and odd runs have their winding swapped. Building a strip goes through an adjacency table, then
// a search for the longest strip from each triangle not yet used, with one shared tag array
// recording which triangles are taken. Counting and expanding are independent of that and work on
// 16-bit and 32-bit indices alike. Callers must pass indices that lie within the position array,
// as no range check is made.
void CalculateVertexNormals(const Vector3f* positions, const uint32_t* triangles, int vertexCount, int triangleCount,
                            Vector3f* outNormals)
{
    std::fill(outNormals, outNormals + vertexCount, Vector3f(0.0f, 0.0f, 0.0f));
    for (int t = 0; t < triangleCount; ++t)
    {
        const uint32_t i = triangles[t * 3], j = triangles[t * 3 + 1], k = triangles[t * 3 + 2];
        // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so
        // larger triangles pull the vertex normal harder.
        const Vector3f face = Cross(positions[j] - positions[i], positions[k] - positions[i]);
        outNormals[i] = outNormals[i] + face;
        outNormals[j] = outNormals[j] + face;
        outNormals[k] = outNormals[k] + face;
    }
    for (int v = 0; v < vertexCount; ++v)
    {
        const float length = Magnitude(outNormals[v]);
        // A vertex that no triangle uses, or whose faces cancel out, keeps a zero normal instead
        // of being divided by zero.
        if (length > 0.0f)
            outNormals[v] = outNormals[v] * (1.0f / length);
    }
}

namespace
{
template <class Index> bool IsDegenerate(const Index* s)
{
    return s[0] == s[1] || s[1] == s[2] || s[0] == s[2];
}

template <class Index> int CountStripTriangles(const Index* strip, int count)
{
    int triangles = 0;
    // Written as i + 2 < count so that counts below 3, negative ones included, give no runs.
    for (int i = 0; i + 2 < count; ++i)
    {
        if (!IsDegenerate(strip + i))
            ++triangles;
    }
    return triangles;
}

template <class Index> void DestripifyStrip(const Index* strip, int count, std::vector<uint32_t>& out)
{
    // The clamp keeps a negative count from turning into a huge unsigned reservation.
    out.reserve(out.size() + static_cast<size_t>(std::max(count, 0)) * 3);
    for (int i = 0; i + 2 < count; ++i)
    {
        if (IsDegenerate(strip + i))
            continue;
        // Winding follows the position in the strip, not the number of triangles written, so
        // skipped runs still count. The strip 0, 1, 2, 3 gives (0, 1, 2) and (2, 1, 3).
        if ((i & 1) == 0)
            out.insert(out.end(), {strip[i], strip[i + 1], strip[i + 2]});
        else
            out.insert(out.end(), {strip[i + 1], strip[i], strip[i + 2]});
    }
}

// Cannot collide with a real link, whose top two bits hold an edge number of 0 to 2 and so are
// never both set. Test for it before masking, which would turn it into a plausible triangle
// number.
constexpr uint32_t kNoNeighbour = 0xFFFFFFFFu;
constexpr uint32_t kNeighbourMask = 0x3FFFFFFFu; // the neighbour's shared edge is in bits 30, 31

struct AdjacentTriangle
{
    uint32_t v[3];
    // links[e] is the neighbour across edge e, in the numbering that FindEdge uses.
    uint32_t links[3];
};

// The edge number of (p, q) in the triangle, either order; -1 when it has no such edge.
int FindEdge(const AdjacentTriangle& t, uint32_t p, uint32_t q)
{
    const uint32_t pairs[3][2] = {{t.v[0], t.v[1]}, {t.v[0], t.v[2]}, {t.v[1], t.v[2]}};
    for (int e = 0; e < 3; ++e)
    {
        if ((pairs[e][0] == p && pairs[e][1] == q) || (pairs[e][0] == q && pairs[e][1] == p))
            return e;
    }
    return -1;
}

uint32_t OppositeVertex(const AdjacentTriangle& t, uint32_t p, uint32_t q)
{
    for (uint32_t v : t.v)
    {
        if (v != p && v != q)
            return v;
    }
    // Reached when every vertex equals p or q, as in the triangle (5, 5, 7) asked about 5 and 7.
    // The result then repeats a vertex and the run is degenerate.
    return t.v[0];
}

bool BuildAdjacency(const uint32_t* indices, int triangleCount, std::vector<AdjacentTriangle>& triangles)
{
    struct Edge
    {
        uint32_t smaller, larger, triangle;
    };
    triangles.resize(static_cast<size_t>(triangleCount));
    std::vector<Edge> edges;
    edges.reserve(static_cast<size_t>(triangleCount) * 3);
    for (int t = 0; t < triangleCount; ++t)
    {
        AdjacentTriangle& triangle = triangles[t];
        for (int k = 0; k < 3; ++k)
        {
            triangle.v[k] = indices[t * 3 + k];
            triangle.links[k] = kNoNeighbour;
        }
        const uint32_t a = triangle.v[0], b = triangle.v[1], c = triangle.v[2];
        const uint32_t tri = static_cast<uint32_t>(t);
        // Ordering the two ends makes (0, 2) and (2, 0) the same key, so triangles that cross an
        // edge in opposite directions still match.
        edges.push_back({std::min(a, b), std::max(a, b), tri});
        edges.push_back({std::min(a, c), std::max(a, c), tri});
        edges.push_back({std::min(b, c), std::max(b, c), tri});
    }
    // Edges joining the same two vertices become neighbours, in triangle order.
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& x, const Edge& y)
                     {
                         if (x.larger != y.larger)
                             return x.larger < y.larger;
                         if (x.smaller != y.smaller)
                             return x.smaller < y.smaller;
                         return x.triangle < y.triangle;
                     });

    auto link = [&](const Edge& pair, uint32_t first, uint32_t second)
    {
        const int edgeInFirst = FindEdge(triangles[first], pair.smaller, pair.larger);
        const int edgeInSecond = FindEdge(triangles[second], pair.smaller, pair.larger);
        if (edgeInFirst < 0 || edgeInSecond < 0)
            return false;
        triangles[first].links[edgeInFirst] = second | (static_cast<uint32_t>(edgeInSecond) << 30);
        triangles[second].links[edgeInSecond] = first | (static_cast<uint32_t>(edgeInFirst) << 30);
        return true;
    };

    size_t start = 0;
    while (start < edges.size())
    {
        size_t end = start + 1;
        while (end < edges.size() && edges[end].smaller == edges[start].smaller &&
               edges[end].larger == edges[start].larger)
            ++end;
        if (end - start > 2)
            return false; // three triangles on one edge
        // Both entries can come from one triangle with a repeated vertex: (5, 5, 7) yields the
        // edge (5, 7) twice and is linked to itself. TrackStrip stops there because the triangle
        // is already tagged.
        if (end - start == 2 && !link(edges[start], edges[start].triangle, edges[start + 1].triangle))
            return false;
        start = end;
    }
    return true;
}

// Walks from triangle t across edges, appending each new vertex; tags what it visits.
int TrackStrip(const std::vector<AdjacentTriangle>& triangles, uint32_t t, uint32_t oldest, uint32_t middle,
               std::vector<uint32_t>& strip, std::vector<uint32_t>& faces, std::vector<uint8_t>& tags)
{
    // Counts the vertices added by this call, not the size of strip, which already holds vertices
    // on the backward pass. The smallest result is 3.
    int length = 2;
    strip.push_back(oldest);
    strip.push_back(middle);
    for (;;)
    {
        const AdjacentTriangle& triangle = triangles[t];
        const uint32_t newest = OppositeVertex(triangle, oldest, middle);
        strip.push_back(newest);
        ++length;
        faces.push_back(t);
        // Tagged before the link is followed, so a ring of triangles ends the walk instead of
        // looping. The tag of the first triangle is not tested, which lets the backward pass start
        // again from it.
        tags[t] = 1;
        // The next triangle in a strip shares the last two vertices, so the walk can leave only
        // across this edge.
        const int edge = FindEdge(triangle, middle, newest);
        if (edge < 0 || triangle.links[edge] == kNoNeighbour)
            break;
        const uint32_t next = triangle.links[edge] & kNeighbourMask;
        if (tags[next] != 0)
            break;
        t = next;
        oldest = middle;
        middle = newest;
    }
    return length;
}

// Tries the start triangle from each of its three edges, extends both ways and keeps the longest
// strip; on a tie the earlier edge wins. Only the winner's triangles are marked in tags. The
// triangle f must still be untagged.
std::vector<uint32_t> BestStrip(const std::vector<AdjacentTriangle>& triangles, uint32_t f, std::vector<uint8_t>& tags)
{
    const AdjacentTriangle& start = triangles[f];
    const uint32_t starts[3][2] = {{start.v[0], start.v[1]}, {start.v[2], start.v[0]}, {start.v[1], start.v[2]}};
    std::vector<uint32_t> best, bestFaces;
    int bestForward = 0;
    for (const auto& edge : starts)
    {
        // Each trial works on its own copy, so triangles reached by a losing strip stay free.
        std::vector<uint8_t> trialTags = tags;
        std::vector<uint32_t> strip, faces;
        const int forward = TrackStrip(triangles, f, edge[0], edge[1], strip, faces, trialTags);
        std::reverse(strip.begin(), strip.end());
        std::reverse(faces.begin(), faces.end());
        // Backward from the start triangle, overwriting its three vertices with themselves.
        const uint32_t oldest = strip[forward - 3], middle = strip[forward - 2];
        strip.resize(static_cast<size_t>(forward - 3));
        // After the reversal the start triangle is last; it is dropped because the second walk
        // adds it again.
        faces.resize(faces.size() - 1);
        TrackStrip(triangles, f, oldest, middle, strip, faces, trialTags);
        if (strip.size() > best.size())
        {
            best.swap(strip);
            bestFaces.swap(faces);
            bestForward = forward;
        }
    }
    for (uint32_t face : bestFaces)
        tags[face] = 1;
    // Keeps the start triangle's winding.
    if ((bestForward & 1) != 0)
    {
        // Swapping the middle vertices keeps the same triangles at no extra length. For the list
        // (0, 1, 2), (0, 2, 3) the strip 1, 0, 2, 3 becomes 1, 2, 0, 3, which reads back as (1, 2,
        // 0) and (0, 2, 3).
        if (best.size() <= 4)
            std::swap(best[1], best[2]);
        else
        {
            std::reverse(best.begin(), best.end());
            // Reversed again, the start triangle is at run size - forward. If that is odd, a
            // repeated first vertex shifts it to an even run.
            if (((best.size() - static_cast<size_t>(bestForward)) & 1) != 0)
                best.insert(best.begin(), best.front());
        }
    }
    return best;
}
} // namespace

int CountTrianglesInStrip(const uint16_t* strip, int count)
{
    return CountStripTriangles(strip, count);
}
int CountTrianglesInStrip(const uint32_t* strip, int count)
{
    return CountStripTriangles(strip, count);
}
// Appends to out without clearing it, so several strips can be gathered in one list. Stripify
// replaces its output instead.
void Destripify(const uint16_t* strip, int count, std::vector<uint32_t>& out)
{
    DestripifyStrip(strip, count, out);
}
void Destripify(const uint32_t* strip, int count, std::vector<uint32_t>& out)
{
    DestripifyStrip(strip, count, out);
}

// Returns false and leaves out untouched when there is no whole triangle or when an edge belongs
// to more than two. Indices left over after the last whole triangle are ignored.
bool Stripify(const uint32_t* indices, int count, std::vector<uint32_t>& out)
{
    const int triangleCount = count / 3;
    std::vector<AdjacentTriangle> triangles;
    if (triangleCount == 0 || !BuildAdjacency(indices, triangleCount, triangles))
        return false;

    std::vector<uint32_t> order(static_cast<size_t>(triangleCount));
    std::vector<int> connectivity(static_cast<size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t)
    {
        order[t] = static_cast<uint32_t>(t);
        connectivity[t] = static_cast<int>(std::count_if(triangles[t].links, triangles[t].links + 3,
                                                         [](uint32_t link) { return link != kNoNeighbour; }));
    }
    // Poorly connected triangles go first, since they have the fewest ways to join a strip later.
    // Equal counts keep the list order.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return connectivity[a] < connectivity[b]; });

    std::vector<uint8_t> tags(static_cast<size_t>(triangleCount), 0);
    std::vector<uint32_t> joined;
    for (uint32_t t : order)
    {
        if (tags[t] != 0)
            continue;
        std::vector<uint32_t> strip = BestStrip(triangles, t, tags);
        if (joined.empty())
        {
            joined = std::move(strip);
            continue;
        }
        // A degenerate bridge; an odd length would flip the next strip's winding.
        joined.push_back(joined.back());
        joined.push_back(strip.front());
        size_t first = 0;
        // After 0, 1, 2 a strip starting with 5 makes 0, 1, 2, 2, 5, which is odd, so another 5 is
        // added and the new strip starts at index 6.
        if ((joined.size() & 1) != 0)
        {
            // A strip that already begins with a doubled vertex can lose one copy instead, which
            // fixes the parity with a shorter result.
            if (strip.size() > 1 && strip[0] == strip[1])
                first = 1;
            else
                joined.push_back(strip.front());
        }
        joined.insert(joined.end(), strip.begin() + static_cast<long>(first), strip.end());
    }
    out.swap(joined);
    return true;
}
