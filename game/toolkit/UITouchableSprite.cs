// A sprite that the UI root hit-tests and feeds with touches: a touch rectangle grown by edge
// offsets (a larger one while a finger is on it), a highlight state and the three touch calls.
// Positions are toolkit pixels, y downwards. Main thread only.
using System;
using OrvikEngine;

public class UITouchableSprite : UISprite, IComparable
{
    // When set, a slider keeps its highlight when its touch ends.
    public object highlightHold;
    public Rect highlightedTouchFrame;
    public Rect normalTouchFrame;
    public bool touchFrameDirty;

    protected bool m_Highlighted;
    GUIEdgeOffsets m_NormalTouchOffsets;
    GUIEdgeOffsets m_HighlightedTouchOffsets;

    public UITouchableSprite(float x, float y, float width, float height, int depth, UVRect uvFrame)
        : base(x, y, width, height, depth, uvFrame)
    {
        touchFrameDirty = true;
    }

    public GUIEdgeOffsets normalTouchOffsets
    {
        get { return m_NormalTouchOffsets; }
        set { m_NormalTouchOffsets = value; touchFrameDirty = true; }
    }

    public GUIEdgeOffsets highlightedTouchOffsets
    {
        get { return m_HighlightedTouchOffsets; }
        set { m_HighlightedTouchOffsets = value; touchFrameDirty = true; }
    }

    // Cached until the offsets change (or, for buttons, the sprite moves).
    public virtual Rect touchFrame
    {
        get
        {
            if (touchFrameDirty)
            {
                touchFrameDirty = false;
                Rect sprite = SpriteRect();
                normalTouchFrame = m_NormalTouchOffsets.AddToRect(sprite);
                highlightedTouchFrame = m_HighlightedTouchOffsets.AddToRect(sprite);
            }
            return m_Highlighted ? highlightedTouchFrame : normalTouchFrame;
        }
    }

    public virtual bool highlighted
    {
        get { return m_Highlighted; }
        set { m_Highlighted = value; }
    }

    public bool HitTest(Vector2 point)
    {
        return touchFrame.Contains(point);
    }

    // Relative to the normal touch rectangle's top-left corner, whatever the highlight.
    public Vector2 InverseTransformPoint(Vector2 point)
    {
        return new Vector2(point.x - normalTouchFrame.X, point.y - normalTouchFrame.Y);
    }

    public virtual void OnTouchBegan(Vector2 position)
    {
        highlighted = true;
        OnTouchDragged(position);
    }

    public virtual void OnTouchMoved(Vector2 position)
    {
        OnTouchDragged(position);
    }

    // Where the finger is, as it lands and as it moves; dials and sliders follow it.
    protected virtual void OnTouchDragged(Vector2 position)
    {
    }

    public virtual void OnTouchEnded(Vector2 position, bool inside)
    {
        highlighted = false;
    }

    // By depth: the z of the transforms; anything that is not a touch control sorts after.
    public virtual int CompareTo(object other)
    {
        UITouchableSprite touchable = other as UITouchableSprite;
        if (touchable == null)
            return -1;
        return transform.position.z.CompareTo(touchable.transform.position.z);
    }

    // The sprite's rectangle in toolkit pixels, from its position.
    protected virtual Rect SpriteRect()
    {
        Vector3 p = transform.position;
        return new Rect(p.x, -p.y, width, height);
    }
}
