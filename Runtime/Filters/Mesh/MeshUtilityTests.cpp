// Strips and normals on plain index arrays.
#include "Runtime/Filters/Mesh/MeshUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(MeshUtilityTest, StripsConvertToListsKeepingTheirWinding)
{
    // The window at 0 is even and gives (0, 1, 2); the one at 1 is odd, so its first two indices
    // swap: (s[2], s[1], s[3]) = (2, 1, 3).
    const uint32_t strip[] = {0, 1, 2, 3};
    std::vector<uint32_t> list;
    Destripify(strip, 4, list);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 3}), list);
    EXPECT_EQ(2, CountTrianglesInStrip(strip, 4));

    // Both windows, (0, 1, 1) and (1, 1, 2), repeat an index.
    const uint16_t degenerate[] = {0, 1, 1, 2};
    EXPECT_EQ(0, CountTrianglesInStrip(degenerate, 4));
    // Destripify appends, so the earlier triangles have to go before emptiness means anything.
    list.clear();
    Destripify(degenerate, 4, list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(0, CountTrianglesInStrip(degenerate, 2));
}

TEST(MeshUtilityTest, StripifyCoversEveryTriangleOnce)
{
    const uint32_t pair[] = {0, 1, 2, 2, 1, 3};
    std::vector<uint32_t> strip;
    ASSERT_TRUE(Stripify(pair, 6, strip));
    // Two triangles sharing edge 1-2 need one strip of 2 + 2 indices, with no degenerate joins.
    EXPECT_EQ(4u, strip.size());
    std::vector<uint32_t> back;
    Destripify(strip.data(), static_cast<int>(strip.size()), back);
    ASSERT_EQ(6u, back.size());

    // A 3 x 3 grid of quads, two triangles each, clockwise; the strip covers the same triangles
    // with the same winding.
    std::vector<uint32_t> grid;
    for (uint32_t y = 0; y < 3; ++y)
    {
        for (uint32_t x = 0; x < 3; ++x)
        {
            // Corners of one quad, with four vertices per row: for x = y = 0 they are 0, 1, 4, 5
            // and the triangles (0, 4, 5) and (0, 5, 1).
            const uint32_t a = y * 4 + x, b = a + 1, c = a + 4, d = a + 5;
            grid.insert(grid.end(), {a, c, d, a, d, b});
        }
    }
    ASSERT_TRUE(Stripify(grid.data(), static_cast<int>(grid.size()), strip));
    back.clear();
    Destripify(strip.data(), static_cast<int>(strip.size()), back);
    ASSERT_EQ(grid.size(), back.size());
    // Makes lists comparable whatever their triangle order or starting corner. Rotating the
    // smallest index to the front keeps the winding: (5, 1, 0) becomes (0, 5, 1), while the
    // mirrored (0, 1, 5) stays different.
    auto canonical = [](std::vector<uint32_t> list)
    {
        std::vector<std::vector<uint32_t>> triangles;
        for (size_t i = 0; i < list.size(); i += 3)
        {
            std::vector<uint32_t> t(list.begin() + i, list.begin() + i + 3);
            std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
            triangles.push_back(t);
        }
        std::sort(triangles.begin(), triangles.end());
        return triangles;
    };
    EXPECT_EQ(canonical(grid), canonical(back));
}

TEST(MeshUtilityTest, ThreeTrianglesOnOneEdgeCannotBeStripified)
{
    // Edge 0-1 belongs to all three triangles. The 7 already in the output must survive the
    // failure.
    const uint32_t fan[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    std::vector<uint32_t> strip = {7};
    EXPECT_FALSE(Stripify(fan, 9, strip));
    EXPECT_EQ(std::vector<uint32_t>{7}, strip);
}

TEST(MeshUtilityTest, NormalsOfAFlatQuadAreItsUnitNormal)
{
    // The first triangle's cross product is (0, 0, 2) x (2, 0, 2) = (0, 4, 0), unit length (0, 1,
    // 0). The fifth vertex is in no triangle.
    const Vector3f positions[] = {Vector3f(0, 0, 0), Vector3f(0, 0, 2), Vector3f(2, 0, 2), Vector3f(2, 0, 0),
                                  Vector3f(5, 5, 5)};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    Vector3f normals[5];
    CalculateVertexNormals(positions, triangles, 5, 2, normals);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Vector3f(0, 1, 0), normals[i]);
    EXPECT_EQ(Vector3f(0, 0, 0), normals[4]);
}
