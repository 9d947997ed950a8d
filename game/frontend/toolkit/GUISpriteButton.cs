// A touch button: shows its highlighted frame while a finger is on it and calls its action when
// the finger lifts inside it. It recomputes its touch rectangle whenever it moves. Main thread only.
using System;

public class GUISpriteButton : UITouchableSprite
{
    public Action<GUISpriteButton> action;
    public UVRect normalUVframe;
    public UVRect highlightedUVframe;

    public GUISpriteButton(float x, float y, float width, float height, int depth, UVRect uvFrame)
        : base(x, y, width, height, depth, uvFrame)
    {
        normalUVframe = uvFrame;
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

    // A new frame is the normal one from now on; always uploaded.
    public override UVRect uvFrame
    {
        get { return m_UVFrame; }
        set
        {
            m_UVFrame = value;
            normalUVframe = value;
            manager.UpdateUV(this);
        }
    }

    public override bool highlighted
    {
        get { return m_Highlighted; }
        set
        {
            if (value == m_Highlighted)
                return;
            m_Highlighted = value;
            // The plain sprite setter skips an equal frame.
            base.uvFrame = value ? highlightedUVframe : normalUVframe;
        }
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
