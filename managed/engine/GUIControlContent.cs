// What a GUI control shows: a text, an image and a tooltip. Controls that take a plain text or
// image wrap it in one of the shared scratch contents, so no control may keep the content it was
// given. Main thread.

namespace OrvikEngine
{
    public class GUIControlContent
    {
        string m_Text;
        Texture m_Image;
        string m_Tooltip;

        static readonly GUIControlContent s_Empty = new GUIControlContent();
        static readonly GUIControlContent s_TempText = new GUIControlContent();
        static readonly GUIControlContent s_TempImage = new GUIControlContent();
        static readonly GUIControlContent s_TempTextImage = new GUIControlContent();

        public GUIControlContent()
        {
            m_Text = "";
            m_Tooltip = "";
        }

        public GUIControlContent(string text) : this() { m_Text = text; }

        public GUIControlContent(Texture image) : this() { m_Image = image; }

        public GUIControlContent(string text, Texture image) : this()
        {
            m_Text = text;
            m_Image = image;
        }

        public GUIControlContent(string text, string tooltip) : this()
        {
            m_Text = text;
            m_Tooltip = tooltip;
        }

        public GUIControlContent(Texture image, string tooltip) : this()
        {
            m_Image = image;
            m_Tooltip = tooltip;
        }

        public GUIControlContent(string text, Texture image, string tooltip) : this()
        {
            m_Text = text;
            m_Image = image;
            m_Tooltip = tooltip;
        }

        public GUIControlContent(GUIControlContent source) : this()
        {
            m_Text = source.m_Text;
            m_Image = source.m_Image;
            m_Tooltip = source.m_Tooltip;
        }

        public string text { get { return m_Text; } set { m_Text = value; } }
        public Texture image { get { return m_Image; } set { m_Image = value; } }
        public string tooltip { get { return m_Tooltip; } set { m_Tooltip = value; } }

        public static GUIControlContent emptyContent { get { return s_Empty; } }

        public static GUIControlContent TempText(string text)
        {
            s_TempText.m_Text = text;
            return s_TempText;
        }

        public static GUIControlContent TempImage(Texture image)
        {
            s_TempImage.m_Image = image;
            return s_TempImage;
        }

        public static GUIControlContent TempTextImage(string text, Texture image)
        {
            s_TempTextImage.m_Text = text;
            s_TempTextImage.m_Image = image;
            return s_TempTextImage;
        }

        public static GUIControlContent[] FromTexts(string[] texts)
        {
            GUIControlContent[] contents = new GUIControlContent[texts.Length];
            for (int i = 0; i < texts.Length; ++i)
                contents[i] = new GUIControlContent(texts[i]);
            return contents;
        }

        public static GUIControlContent[] FromImages(Texture[] images)
        {
            GUIControlContent[] contents = new GUIControlContent[images.Length];
            for (int i = 0; i < images.Length; ++i)
                contents[i] = new GUIControlContent(images[i]);
            return contents;
        }

        // The hint of content-based control IDs: the text decides, never the image.
        public override int GetHashCode()
        {
            if (string.IsNullOrEmpty(m_Text))
                return 0;
            return m_Text.GetHashCode() * 37;
        }
    }
}
