// How far a touch rectangle reaches beyond a sprite on each side, in pixels.
using OrvikEngine;

public struct GUIEdgeOffsets
{
    public int top;
    public int left;
    public int bottom;
    public int right;

    public GUIEdgeOffsets(int top, int left, int bottom, int right)
    {
        this.top = top;
        this.left = left;
        this.bottom = bottom;
        this.right = right;
    }

    // Both corners are clamped to the 1024-pixel reference width (y too); the size still grows by
    // the full offsets when a corner is clamped.
    public Rect AddToRect(Rect r)
    {
        return new Rect(Mathf.Clamp(r.X - left, 0f, 1024f), Mathf.Clamp(r.Y - top, 0f, 1024f),
                        r.Width + right + left, r.Height + bottom + top);
    }
}
