// Test content, the hurdle probe: kept across the level load, it waits for the hurdles' fifth
// hurdle, then drives a kinematic box of its own name by MovePosition through the hurdle's rail
// at a steady speed along the run, as a leg of the athlete would go. Whether the hurdle reports a
// knock (and at what speed) is for the controller's knock lines to say.
using OrvikEngine;

namespace ContentTestScripts
{
    public class HurdleProbe : MonoBehaviour
    {
        public const string HurdleName = "Hurdle5";
        public const float Speed = 3.0f;
        // From this far before the rail to as far past it.
        public const float Reach = 0.6f;
        public const float RailHeight = 0.965f;

        public string colliderName = "Probe";
        Rigidbody m_Body;
        Vector3 m_Position;
        float m_End;

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
        }

        void FixedUpdate()
        {
            if (m_Body == null)
            {
                GameObject hurdle = GameObject.Find(HurdleName);
                if (hurdle == null)
                    return;
                Vector3 at = hurdle.transform.position;
                m_Position = new Vector3(at.x - Reach, at.y + RailHeight, at.z);
                m_End = at.x + Reach;
                GameObject box = new GameObject(colliderName);
                box.transform.position = m_Position;
                BoxCollider shape = (BoxCollider)box.AddComponent(typeof(BoxCollider));
                shape.size = new Vector3(0.2f, 0.2f, 0.2f);
                m_Body = (Rigidbody)box.AddComponent(typeof(Rigidbody));
                m_Body.useGravity = false;
                m_Body.isKinematic = true;
                GameLog.Print("Hurdle probe: " + colliderName + " sets off");
                return;
            }
            if (m_Position.x >= m_End)
                return;
            m_Position.x += Speed * Time.fixedDeltaTime;
            m_Body.MovePosition(m_Position);
            if (m_Position.x >= m_End)
                GameLog.Print("Hurdle probe: " + colliderName + " is through");
        }
    }
}
