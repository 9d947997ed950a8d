// Where one quad lives in the vertex, UV and colour arrays. The three sets are equal, but each
// array is read through its own set.
public struct GUIVertexIndices
{
    public GUIVertexIndex vertex;
    public GUIVertexIndex uv;
    public GUIVertexIndex color;

    public GUIVertexIndices(int slot)
    {
        GUIVertexIndex corners;
        corners.topLeft = 4 * slot;
        corners.bottomLeft = 4 * slot + 1;
        corners.bottomRight = 4 * slot + 2;
        corners.topRight = 4 * slot + 3;
        vertex = corners;
        uv = corners;
        color = corners;
    }
}
