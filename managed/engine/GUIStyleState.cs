// One look of a GUI style: its background and text colour.

namespace OrvikEngine
{
    public sealed class GUIStyleState
    {
        internal Texture2D m_Background;
        internal Color m_TextColor = new Color(0, 0, 0, 1);
    }
}
