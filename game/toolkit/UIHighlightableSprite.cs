// A touch sprite that shows a highlighted frame while a finger is on it and its resting frame
// otherwise. Setting uvFrame sets the normal frame. Main thread only.
public abstract class UIHighlightableSprite : UITouchableSprite
{
    public UVRect normalUVframe;
    public UVRect highlightedUVframe;

    protected UIHighlightableSprite(float x, float y, float width, float height, int depth, UVRect uvFrame)
        : base(x, y, width, height, depth, uvFrame)
    {
        normalUVframe = uvFrame;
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
            ShowUVframe(value ? highlightedUVframe : RestingUVframe());
        }
    }

    // Shows a frame without making it the normal one; the plain sprite setter skips an equal frame.
    protected void ShowUVframe(UVRect frame)
    {
        base.uvFrame = frame;
    }

    // The frame shown when not highlighted.
    protected virtual UVRect RestingUVframe()
    {
        return normalUVframe;
    }
}
