// What a control shows: a text, an image and a tooltip.

namespace OrvikEngine
{
    public class GUIControlContent
    {
        string m_Text = "";
        Texture m_Image;
        string m_Tooltip = "";

        public GUIControlContent()
        {
        }

        public GUIControlContent(string text)
        {
            m_Text = text;
        }

        public string text
        {
            get { return m_Text; }
            set { m_Text = value; }
        }

        public Texture image
        {
            get { return m_Image; }
            set { m_Image = value; }
        }

        public string tooltip
        {
            get { return m_Tooltip; }
            set { m_Tooltip = value; }
        }
    }
}
