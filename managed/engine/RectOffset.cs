// Four edge insets (left, right, top, bottom) of a GUI style.

namespace OrvikEngine
{
    public sealed class RectOffset
    {
        internal int m_Left;
        internal int m_Right;
        internal int m_Top;
        internal int m_Bottom;

        public RectOffset() {}

        public RectOffset(int left, int right, int top, int bottom)
        {
            m_Left = left;
            m_Right = right;
            m_Top = top;
            m_Bottom = bottom;
        }
    }
}
