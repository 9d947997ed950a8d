// What a GUI control shows: a text, an image and a tooltip. Controls receive it by reference and
// must not keep it; the scratch contents are overwritten by every call that uses them.

namespace OrvikEngine
{
    public class GUIControlContent
    {
        string m_Text = "";
        Texture m_Image;
        string m_Tooltip = "";

        static readonly GUIControlContent s_Empty = new GUIControlContent();
        static readonly GUIControlContent s_TempText = new GUIControlContent();
        static readonly GUIControlContent s_TempImage = new GUIControlContent();

        public GUIControlContent() {}

        public GUIControlContent(string text)
        {
            m_Text = text;
        }

        public GUIControlContent(Texture image)
        {
            m_Image = image;
        }

        public GUIControlContent(GUIControlContent source)
        {
            m_Text = source.m_Text;
            m_Image = source.m_Image;
            m_Tooltip = source.m_Tooltip;
        }

        public string text { get { return m_Text; } set { m_Text = value; } }
        public Texture image { get { return m_Image; } set { m_Image = value; } }
        public string tooltip { get { return m_Tooltip; } set { m_Tooltip = value; } }

        public static GUIControlContent emptyContent { get { return s_Empty; } }

        internal static GUIControlContent TempText(string text)
        {
            s_TempText.m_Text = text;
            return s_TempText;
        }

        internal static GUIControlContent TempImage(Texture image)
        {
            s_TempImage.m_Image = image;
            return s_TempImage;
        }
    }
}
