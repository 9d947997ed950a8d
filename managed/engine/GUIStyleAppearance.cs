// One look of a GUI style: the background and text colour of one interaction state. An
// appearance owned by a style refreshes the style's native record whenever it changes. Main
// thread.
using System;

namespace OrvikEngine
{
    [Serializable]
    [SerializePrivateVariables]
    public sealed class GUIStyleAppearance
    {
        Texture2D m_Background;
        Color m_TextColor = new Color(0, 0, 0, 1);
        // Never serialized: the style holds its appearances, so the link would recurse.
        [NonSerialized] internal GUIStyle m_Owner;

        public Texture2D backgroundImage
        {
            get { return m_Background; }
            set { m_Background = value; Changed(); }
        }

        public Color textTint
        {
            get { return m_TextColor; }
            set { m_TextColor = value; Changed(); }
        }

        // Takes the other appearance's background and text colour; the owner stays.
        public void CopyFrom(GUIStyleAppearance other)
        {
            m_Background = other.m_Background;
            m_TextColor = other.m_TextColor;
            Changed();
        }

        void Changed()
        {
            if (m_Owner != null)
                m_Owner.Apply();
        }
    }
}
