// A touch button: shows its highlighted frame while a finger is on it and calls its action when
// the finger lifts inside it. It recomputes its touch rectangle whenever it moves. Main thread only.
using System;

public class GUISpriteButton : UIHighlightableSprite
{
    public Action<GUISpriteButton> action;

    public GUISpriteButton(float x, float y, float width, float height, int depth, UVRect uvFrame)
        : base(x, y, width, height, depth, uvFrame)
    {
        // Without a highlighted frame a pressed button keeps its image.
        if (highlightedUVframe == UVRect.zero)
            highlightedUVframe = uvFrame;
    }

    public GUISpriteButton(float x, float y, float width, float height, int depth, UVRect uvFrame,
                           UVRect highlightedUVframe)
        : this(x, y, width, height, depth, uvFrame)
    {
        this.highlightedUVframe = highlightedUVframe;
    }

    public override void UpdateTransform()
    {
        base.UpdateTransform();
        touchFrameDirty = true;
    }

    public override void OnTouchEnded(OrvikEngine.Vector2 position, bool inside)
    {
        highlighted = false;
        if (inside && action != null)
            action(this);
    }
}
