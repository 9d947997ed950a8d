// What a control shows: text, image and tooltip. The scratch contents serve the control overloads
// that take a plain string or texture; each call overwrites them, so no control keeps one.
namespace OrvikEngine
{
    public class GUIControlContent
    {
        string m_Text = "";
        Texture m_Image;
        string m_Tooltip = "";

        public static GUIControlContent emptyContent = new GUIControlContent();
        static GUIControlContent s_TempText = new GUIControlContent();
        static GUIControlContent s_TempImage = new GUIControlContent();
        static GUIControlContent s_TempTextImage = new GUIControlContent();

        public GUIControlContent() { }
        public GUIControlContent(string text) { m_Text = text; }
        public GUIControlContent(Texture image) { m_Image = image; }
        public GUIControlContent(string text, Texture image) { m_Text = text; m_Image = image; }
        public GUIControlContent(string text, string tooltip) { m_Text = text; m_Tooltip = tooltip; }
        public GUIControlContent(Texture image, string tooltip) { m_Image = image; m_Tooltip = tooltip; }

        public GUIControlContent(string text, Texture image, string tooltip)
        {
            m_Text = text;
            m_Image = image;
            m_Tooltip = tooltip;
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

        internal static GUIControlContent TempTextImage(string text, Texture image)
        {
            s_TempTextImage.m_Text = text;
            s_TempTextImage.m_Image = image;
            return s_TempTextImage;
        }

        internal static GUIControlContent[] FromTexts(string[] texts)
        {
            GUIControlContent[] contents = new GUIControlContent[texts.Length];
            for (int i = 0; i < texts.Length; ++i)
                contents[i] = new GUIControlContent(texts[i]);
            return contents;
        }

        internal static GUIControlContent[] FromImages(Texture[] images)
        {
            GUIControlContent[] contents = new GUIControlContent[images.Length];
            for (int i = 0; i < images.Length; ++i)
                contents[i] = new GUIControlContent(images[i]);
            return contents;
        }

        // The hint of content-based control IDs: the text decides, the image does not.
        public override int GetHashCode()
        {
            return string.IsNullOrEmpty(m_Text) ? 0 : m_Text.GetHashCode() * 37;
        }
    }
}
