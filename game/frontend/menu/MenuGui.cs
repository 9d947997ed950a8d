// The immediate-mode GUI calls of the menu pages, each overridable so that tests can record what
// a pass draws and press its buttons. Style names are looked up in the current skin. GUI pass
// only, main thread.
using OrvikEngine;

public class MenuGui
{
    public virtual void UseSkin(GUISkin skin)
    {
        GUI.SetSkin(skin);
    }

    public virtual void Label(Rect position, string text, string styleName)
    {
        GUI.Label(position, text, GUIStyle.FromName(styleName));
    }

    public virtual void DrawTexture(Rect position, Texture texture)
    {
        if (texture != null)
            GUI.DrawTexture(position, texture);
    }

    public virtual bool Button(Rect position, string text, string styleName)
    {
        return GUI.Button(position, text, GUIStyle.FromName(styleName));
    }

    public virtual bool ImageButton(Rect position, Texture image, string styleName)
    {
        if (image == null)
            return GUI.Button(position, string.Empty, GUIStyle.FromName(styleName));
        return GUI.Button(position, image, GUIStyle.FromName(styleName));
    }

    public virtual bool Toggle(Rect position, bool value, string text, string styleName)
    {
        return GUI.Toggle(position, value, text, GUIStyle.FromName(styleName));
    }

    public virtual float HorizontalSlider(Rect position, float value, float left, float right, string sliderStyle,
                                          string thumbStyle)
    {
        return GUI.HorizontalSlider(position, value, left, right, GUIStyle.FromName(sliderStyle),
                                    GUIStyle.FromName(thumbStyle));
    }

    public virtual void Box(Rect position, string styleName)
    {
        GUI.Box(position, string.Empty, GUIStyle.FromName(styleName));
    }

    public virtual void BeginGroup(Rect position, string styleName)
    {
        if (styleName == null)
            GUI.BeginGroup(position);
        else
            GUI.BeginGroup(position, string.Empty, GUIStyle.FromName(styleName));
    }

    public virtual void EndGroup()
    {
        GUI.EndGroup();
    }

    public virtual bool Enabled
    {
        get { return GUI.GetEnabled(); }
        set { GUI.SetEnabled(value); }
    }

    public virtual float ScreenWidth { get { return Screen.width; } }
    public virtual float ScreenHeight { get { return Screen.height; } }
}
