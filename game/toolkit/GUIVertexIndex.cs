// The four corners of one quad in a mesh array, in the toolkit's corner order.
public struct GUIVertexIndex
{
    public int topLeft;
    public int bottomLeft;
    public int bottomRight;
    public int topRight;
}
