// The released javelin: while it flies its nose follows its path, from the release pitch a0
// through level at the top to 180 - a0 when it falls as fast as it rose, and below 0.1 m it
// sticks where it is and says so once. It steps with the physics, so it sinks at most one fixed
// step into the ground. Main thread only.
using System;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinBody : MonoBehaviour, IJavelinImplement
    {
        public const float GroundHeight = 0.1f;
        const string kNoRise = "Javelin: the javelin left the hand without rising; its pitch takes a tiny rise";

        bool m_Flying;
        bool m_Started;
        bool m_Landed;
        // Fixed steps seen since the flight began: the release's force acts in the first.
        int m_Steps;
        float m_V0;
        float m_A0;

        public event Action Landed;

        public bool IsLanded { get { return m_Landed; } }
        public bool Flying { get { return m_Flying; } }
        public Transform Transform { get { return transform; } }

        Rigidbody Body { get { return (Rigidbody)GetComponent(typeof(Rigidbody)); } }

        public Vector3 Position
        {
            get { return transform.position; }
            set { transform.position = value; }
        }

        public Quaternion Rotation
        {
            get { return transform.rotation; }
            set { transform.rotation = value; }
        }

        public Vector3 Velocity
        {
            get { return Body.velocity; }
            set { Body.velocity = value; }
        }

        // A landed javelin stays kinematic, whatever a resume asks.
        public bool Kinematic
        {
            get { return Body.isKinematic; }
            set { Body.isKinematic = value || m_Landed; }
        }

        public void AddForce(Vector3 force)
        {
            Body.AddForce(force, ForceMode.Force);
        }

        public void StartFlight()
        {
            m_Flying = true;
            m_Started = false;
            m_Steps = 0;
        }

        // The nose's pitch in degrees for the vertical velocity vy of a flight that rose at v0.
        public static float Pitch(float a0, float vy, float v0)
        {
            float r = vy / v0;
            return a0 + (1.0f - r) * (90.0f - a0);
        }

        public void FixedUpdate()
        {
            Rigidbody body = Body;
            if (body != null)
                Step(body.velocity.y);
        }

        // One physics step, with the body's vertical velocity after it. Only a flying javelin turns
        // its nose; any dynamic one (a tossed one too) sticks where it comes below the ground height,
        // since its collider is a trigger that the ground does not stop.
        public void Step(float verticalVelocity)
        {
            if (m_Landed)
                return;
            Rigidbody body = Body;
            if (body == null)
                return;
            if (m_Flying && !m_Started)
            {
                if (m_Steps++ == 0)
                    return;
                m_V0 = verticalVelocity;
                m_A0 = transform.rotation.EulerAngles.x;
                if (m_V0 == 0.0f)
                {
                    GameLog.Print(kNoRise);
                    m_V0 = 0.001f;
                }
                m_Started = true;
            }
            if (body.isKinematic)
                return;
            if (m_Flying)
                transform.rotation = Quaternion.Euler(Pitch(m_A0, verticalVelocity, m_V0), 0.0f, 0.0f);
            if (transform.position.y < GroundHeight)
            {
                body.isKinematic = true;
                m_Landed = true;
                Action handler = Landed;
                if (handler != null)
                    handler();
            }
        }
    }
}
