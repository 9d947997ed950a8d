// A thumb dragged along a track: its value (0..1) runs from the track's start; the thumb, a child
// sprite, stops at the far end minus its own size. Its action, which must be set, gets the value at
// the end of every touch, and while dragging too when continuous. Main thread only.
using System;
using OrvikEngine;

public class GUISlider : UITouchableSprite
{
    public enum Layout
    {
        Horizontal = 0,
        Vertical = 1,
    }

    public UISprite thumb;
    public Action<GUISlider, float> action;
    public bool continuous;
    // World units: the range of the thumb's position.
    public float minEdge;
    public float maxEdge;
    public Layout layout;

    float m_Value;

    public GUISlider(float x, float y, float width, float height, int depth, UVRect uvFrame, UISprite thumb,
                     Action<GUISlider, float> action)
        : this(x, y, width, height, depth, uvFrame, thumb, Layout.Horizontal, action)
    {
    }

    // The thumb is a registered sprite; it is not moved here.
    public GUISlider(float x, float y, float width, float height, int depth, UVRect uvFrame, UISprite thumb,
                     Layout layout, Action<GUISlider, float> action)
        : base(x, y, width, height, depth, uvFrame)
    {
        this.layout = layout;
        this.thumb = thumb;
        this.action = action;
        thumb.transform.parent = transform;
        if (layout == Layout.Horizontal)
        {
            minEdge = x;
            maxEdge = x + width - thumb.width;
        }
        else
        {
            // World y is the negated pixel y.
            minEdge = -y - height + thumb.height;
            maxEdge = -y;
        }
    }

    // Moves the thumb; does not call the action.
    public float value
    {
        get { return m_Value; }
        set
        {
            if (value == m_Value)
                return;
            m_Value = Mathf.Clamp01(value);
            MoveThumb(m_Value);
        }
    }

    public override void OnTouchEnded(Vector2 position, bool inside)
    {
        if (highlightHold == null)
            highlighted = false;
        action(this, m_Value);
    }

    void MoveThumb(float v)
    {
        Vector3 p = thumb.transform.position;
        if (layout == Layout.Horizontal)
            p.x = Mathf.Clamp(transform.position.x + v * width, minEdge, maxEdge);
        else
            p.y = Mathf.Clamp(transform.position.y - v * height, minEdge, maxEdge);
        thumb.transform.position = p;
        thumb.UpdateTransform();
    }

    protected override void OnTouchDragged(Vector2 position)
    {
        Vector2 local = InverseTransformPoint(position);
        // Vertical: 0 at the top.
        value = layout == Layout.Horizontal ? local.x / width : local.y / height;
        if (continuous)
            action(this, m_Value);
    }
}
