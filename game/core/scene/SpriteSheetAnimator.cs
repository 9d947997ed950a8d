// Plays a texture atlas as a flip-book on its renderer's material: cells counted left to right,
// then top to bottom, with texture v = 1 at the top. Main thread only.
using OrvikEngine;

public class SpriteSheetAnimator : MonoBehaviour
{
    public const string TextureProperty = "_MainTex";

    public int Columns = 2;
    public int Rows = 1;
    public float FramesPerSecond = 2.0f;
    // Added to the frame count: shifts the animation's phase.
    public float FrameOffset;

    public void Update()
    {
        Renderer shown = renderer;
        if (shown == null)
            return;
        Vector2 offset;
        Vector2 size;
        CellAt(Time.time, out offset, out size);
        Material material = shown.material;
        material.SetTextureOffset(TextureProperty, offset);
        material.SetTextureScale(TextureProperty, size);
    }

    // The offset and scale of the cell shown at the time. A frame count or sheet size past the
    // 32-bit range raises the runtime's overflow error rather than wrapping to a wrong cell.
    internal void CellAt(float time, out Vector2 offset, out Vector2 size)
    {
        int frame = checked((int)(time * FramesPerSecond + FrameOffset));
        frame = frame % checked(Columns * Rows);
        size = new Vector2(1.0f / Columns, 1.0f / Rows);
        int u = frame % Columns;
        int v = frame / Columns;
        offset = new Vector2(u * size.x, 1.0f - size.y - v * size.y);
    }
}
