// A background sprite with a child bar sprite cut to a fraction of the bar's width; the bar keeps
// its left edge. Both quads are registered, shown and hidden separately; a hidden bar keeps its
// new size for when it is shown. Main thread only.
using OrvikEngine;

public class UIProgressBar : UISprite
{
    public UISprite bar;
    // Cut the bar's image together with its width instead of squeezing it.
    public bool resizeTextureOnChange;
    public float barOriginalWidth;
    public UVRect barOriginalUVframe;

    float m_Value;

    // The bar is a registered sprite.
    public UIProgressBar(float x, float y, float width, float height, int depth, UVRect uvFrame, UISprite bar)
        : base(x, y, width, height, depth, uvFrame)
    {
        this.bar = bar;
        bar.transform.parent = transform;
        barOriginalWidth = bar.width;
        barOriginalUVframe = bar.uvFrame;
    }

    public float value
    {
        get { return m_Value; }
    }

    public void SetValue(float v)
    {
        if (v == m_Value)
            return;
        m_Value = Mathf.Clamp01(v);
        if (resizeTextureOnChange)
        {
            UVRect cut = barOriginalUVframe;
            cut.uvDimensions.x *= m_Value;
            bar.uvFrame = cut;
        }
        bar.SetSize(m_Value * barOriginalWidth, bar.height);
    }
}
