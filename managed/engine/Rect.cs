// A float rectangle with the engine's Rectf layout: (x, y) is the minimum corner; width and
// height are never normalised and may be negative. == is exact per field.
using System;

namespace OrvikEngine
{
    public struct Rect
    {
        float m_X;
        float m_Y;
        float m_Width;
        float m_Height;

        public Rect(float x, float y, float width, float height)
        {
            m_X = x;
            m_Y = y;
            m_Width = width;
            m_Height = height;
        }

        public Rect(Rect source)
        {
            m_X = source.m_X;
            m_Y = source.m_Y;
            m_Width = source.m_Width;
            m_Height = source.m_Height;
        }

        public static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax)
        {
            return new Rect(xmin, ymin, xmax - xmin, ymax - ymin);
        }

        public float X { get { return m_X; } set { m_X = value; } }
        public float Y { get { return m_Y; } set { m_Y = value; } }
        public float Width { get { return m_Width; } set { m_Width = value; } }
        public float Height { get { return m_Height; } set { m_Height = value; } }
        public float Left { get { return m_X; } }
        public float Right { get { return m_X + m_Width; } }
        public float Top { get { return m_Y; } }
        public float Bottom { get { return m_Y + m_Height; } }

        // Moving a minimum edge keeps the maximum edge where it was.
        public float XMin
        {
            get { return m_X; }
            set
            {
                float xMax = XMax;
                m_X = value;
                m_Width = xMax - m_X;
            }
        }

        public float YMin
        {
            get { return m_Y; }
            set
            {
                float yMax = YMax;
                m_Y = value;
                m_Height = yMax - m_Y;
            }
        }

        public float XMax { get { return m_Width + m_X; } set { m_Width = value - m_X; } }
        public float YMax { get { return m_Height + m_Y; } set { m_Height = value - m_Y; } }

        // The left and top edges are inside, the right and bottom edges outside.
        public bool Contains(Vector2 point)
        {
            return point.x >= m_X && point.x < m_X + m_Width && point.y >= m_Y && point.y < m_Y + m_Height;
        }

        public bool Contains(Vector3 point)
        {
            return point.x >= m_X && point.x < m_X + m_Width && point.y >= m_Y && point.y < m_Y + m_Height;
        }

        public static bool operator ==(Rect a, Rect b)
        {
            return a.m_X == b.m_X && a.m_Y == b.m_Y && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
        }

        public static bool operator !=(Rect a, Rect b)
        {
            return a.m_X != b.m_X || a.m_Y != b.m_Y || a.m_Width != b.m_Width || a.m_Height != b.m_Height;
        }

        public override string ToString()
        {
            return String.Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", m_X, m_Y, m_Width, m_Height);
        }

        public string ToString(string format)
        {
            return String.Format("(x:{0}, y:{1}, width:{2}, height:{3})", m_X.ToString(format), m_Y.ToString(format),
                                 m_Width.ToString(format), m_Height.ToString(format));
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(m_X) ^ (FloatBits.Of(m_Width) << 2) ^ (FloatBits.Of(m_Y) >> 2) ^
                   (FloatBits.Of(m_Height) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect r = (Rect)other;
            return m_X.Equals(r.m_X) && m_Y.Equals(r.m_Y) && m_Width.Equals(r.m_Width) && m_Height.Equals(r.m_Height);
        }
    }
}
