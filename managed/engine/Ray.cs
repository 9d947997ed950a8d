// A ray: origin and a direction stored normalised (the zero vector when it is shorter than
// 1e-5). The engine's Ray layout, so internal calls take it by pointer.
using System;

namespace OrvikEngine
{
    public struct Ray
    {
        Vector3 m_Origin;
        Vector3 m_Direction;

        public Ray(Vector3 origin, Vector3 direction)
        {
            m_Origin = origin;
            m_Direction = direction.Normalized;
        }

        public Vector3 Origin { get { return m_Origin; } set { m_Origin = value; } }
        public Vector3 Direction { get { return m_Direction; } set { m_Direction = value.Normalized; } }

        public Vector3 GetPoint(float distance) { return m_Origin + m_Direction * distance; }

        public override string ToString()
        {
            return String.Format("Origin: {0}, Dir: {1}", m_Origin, m_Direction);
        }

        public string ToString(string format)
        {
            return String.Format("Origin: {0}, Dir: {1}", m_Origin.ToString(format), m_Direction.ToString(format));
        }
    }
}
