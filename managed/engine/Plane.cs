// A plane: Dot(normal, p) + distance is the signed distance of p. The constructors normalise the
// normal; the Normal setter stores what it is given.
namespace OrvikEngine
{
    public struct Plane
    {
        Vector3 m_Normal;
        float m_Distance;

        public Plane(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = inNormal.Normalized;
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        public Plane(Vector3 inNormal, float d)
        {
            m_Normal = inNormal.Normalized;
            m_Distance = d;
        }

        public Plane(Vector3 a, Vector3 b, Vector3 c)
        {
            m_Normal = Vector3.Cross(b - a, c - a).Normalized;
            m_Distance = -Vector3.Dot(m_Normal, a);
        }

        public Vector3 Normal { get { return m_Normal; } set { m_Normal = value; } }
        public float Distance { get { return m_Distance; } set { m_Distance = value; } }

        // The distance comes from inNormal as passed, so the plane holds inPoint only for a unit normal.
        public void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = inNormal.Normalized;
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        public void Set3Points(Vector3 a, Vector3 b, Vector3 c)
        {
            m_Normal = Vector3.Cross(b - a, c - a).Normalized;
            m_Distance = -Vector3.Dot(m_Normal, a);
        }

        public float GetDistanceToPoint(Vector3 inPt) { return Vector3.Dot(m_Normal, inPt) + m_Distance; }
        public bool GetSide(Vector3 inPt) { return Vector3.Dot(m_Normal, inPt) + m_Distance > 0f; }

        public bool SameSide(Vector3 inPt0, Vector3 inPt1)
        {
            float d0 = GetDistanceToPoint(inPt0);
            float d1 = GetDistanceToPoint(inPt1);
            return (d0 > 0f && d1 > 0f) || (d0 < 0f && d1 < 0f);
        }

        // A parallel ray writes 0 and misses; a plane behind the origin misses with the negative
        // distance written.
        public bool Raycast(Ray ray, out float enter)
        {
            float vdot = Vector3.Dot(ray.Direction, m_Normal);
            float ndot = Vector3.Dot(ray.Origin, m_Normal);
            if (Mathf.Approximately(vdot, 0f))
            {
                enter = 0f;
                return false;
            }
            enter = (-ndot - m_Distance) / vdot;
            return enter > 0f;
        }
    }
}
