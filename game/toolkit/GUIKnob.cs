// A dial turned by dragging: its value (0..1) grows clockwise from the top, a full turn being 1.
// Its position is its centre, which it turns about. Its action, which must be set, gets the value
// at the end of every touch, and while dragging too when continuous. Main thread only.
using System;
using OrvikEngine;

public class GUIKnob : UIHighlightableSprite
{
    public Action<GUIKnob, float> action;
    public bool continuous;

    float m_Value;

    public GUIKnob(float x, float y, float width, float height, int depth, UVRect uvFrame, Action<GUIKnob, float> action)
        : base(x, y, width, height, depth, uvFrame)
    {
        originInCenter = true;
        this.action = action;
    }

    // Turns the knob; does not call the action.
    public float value
    {
        get { return m_Value; }
        set
        {
            if (value == m_Value)
                return;
            m_Value = Mathf.Clamp01(value);
            transform.rotation = Quaternion.Euler(0f, 0f, -360f * m_Value);
            UpdateTransform();
        }
    }

    // The action gets the value inside or not.
    public override void OnTouchEnded(Vector2 position, bool inside)
    {
        highlighted = false;
        action(this, m_Value);
    }

    // The sprite rectangle is centred on the position.
    protected override Rect SpriteRect()
    {
        Vector3 p = transform.position;
        return new Rect(p.x - width / 2f, -p.y - height / 2f, width, height);
    }

    protected override void OnTouchDragged(Vector2 position)
    {
        Vector2 local = InverseTransformPoint(position);
        // The touch relative to the centre, y upwards.
        float dx = local.x - width / 2f;
        float dy = height / 2f - local.y;
        float angle = Vector3.Angle(new Vector3(0f, 1f, 0f), new Vector3(dx, dy, 0f));
        float z = -angle * (dx >= 0f ? 1f : -1f);
        transform.rotation = Quaternion.Euler(0f, 0f, z);
        UpdateTransform();
        // The engine's Euler angle lies in 0..360, so straight up reads 1.
        m_Value = (360f - transform.eulerAngles.z) / 360f;
        if (continuous)
            action(this, m_Value);
    }
}
