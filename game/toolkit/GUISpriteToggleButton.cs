// A touch toggle: each release inside flips its selected state, shows the selected or normal
// frame and calls its action with the new state. Main thread only.
using System;
using OrvikEngine;

public class GUISpriteToggleButton : UIHighlightableSprite
{
    public Action<GUISpriteToggleButton, bool> action;
    public UVRect selectedUVframe;

    bool m_Selected;

    public GUISpriteToggleButton(float x, float y, float width, float height, int depth, UVRect uvFrame,
                                 UVRect selectedUVframe)
        : base(x, y, width, height, depth, uvFrame)
    {
        this.selectedUVframe = selectedUVframe;
        if (highlightedUVframe == UVRect.zero)
            highlightedUVframe = uvFrame;
    }

    public GUISpriteToggleButton(float x, float y, float width, float height, int depth, UVRect uvFrame,
                                 UVRect selectedUVframe, UVRect highlightedUVframe)
        : this(x, y, width, height, depth, uvFrame, selectedUVframe)
    {
        this.highlightedUVframe = highlightedUVframe;
    }

    // Shows its frame at once, also while highlighted.
    public bool selected
    {
        get { return m_Selected; }
        set
        {
            if (value == m_Selected)
                return;
            m_Selected = value;
            ShowUVframe(value ? selectedUVframe : normalUVframe);
        }
    }

    protected override UVRect RestingUVframe()
    {
        return m_Selected ? selectedUVframe : normalUVframe;
    }

    public override void UpdateTransform()
    {
        base.UpdateTransform();
        touchFrameDirty = true;
    }

    public override void OnTouchEnded(Vector2 position, bool inside)
    {
        highlighted = false;
        if (!inside)
            return;
        selected = !selected;
        if (action != null)
            action(this, m_Selected);
    }
}
