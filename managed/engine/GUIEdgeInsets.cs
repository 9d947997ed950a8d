// Four edge insets of a GUI style (left, right, top, bottom, in pixels). An inset set owned by a
// style refreshes the style's native record whenever a value changes. Main thread.
using System;

namespace OrvikEngine
{
    [Serializable]
    [SerializePrivateVariables]
    public sealed class GUIEdgeInsets
    {
        int m_Left;
        int m_Right;
        int m_Top;
        int m_Bottom;
        // Never serialized: the style holds its insets, so the link would recurse.
        [NonSerialized] internal GUIStyle m_Owner;

        public GUIEdgeInsets()
        {
        }

        public GUIEdgeInsets(int left, int right, int top, int bottom)
        {
            m_Left = left;
            m_Right = right;
            m_Top = top;
            m_Bottom = bottom;
        }

        public int left { get { return m_Left; } set { m_Left = value; Changed(); } }
        public int right { get { return m_Right; } set { m_Right = value; Changed(); } }
        public int top { get { return m_Top; } set { m_Top = value; Changed(); } }
        public int bottom { get { return m_Bottom; } set { m_Bottom = value; Changed(); } }

        public int widthSum { get { return m_Left + m_Right; } }
        public int heightSum { get { return m_Top + m_Bottom; } }

        // The rectangle grown by the insets.
        public Rect Add(Rect r)
        {
            return new Rect((float)((double)r.X - m_Left), (float)((double)r.Y - m_Top),
                            (float)((double)r.Width + m_Left + m_Right), (float)((double)r.Height + m_Top + m_Bottom));
        }

        // The rectangle shrunk by the insets.
        public Rect Remove(Rect r)
        {
            return new Rect((float)((double)r.X + m_Left), (float)((double)r.Y + m_Top),
                            (float)((double)r.Width - m_Left - m_Right), (float)((double)r.Height - m_Top - m_Bottom));
        }

        // Takes the other set's values; the owner stays.
        public void CopyFrom(GUIEdgeInsets other)
        {
            m_Left = other.m_Left;
            m_Right = other.m_Right;
            m_Top = other.m_Top;
            m_Bottom = other.m_Bottom;
            Changed();
        }

        public override string ToString()
        {
            return string.Format("GUIEdgeInsets (l:{0} r:{1} t:{2} b:{3})", m_Left, m_Right, m_Top, m_Bottom);
        }

        void Changed()
        {
            if (m_Owner != null)
                m_Owner.Apply();
        }
    }
}
