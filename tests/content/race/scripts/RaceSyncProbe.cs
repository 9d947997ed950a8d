// Test content, the two-device race's probe: kept across the level load, it prints in each frame
// of the race this device's level time, its clock's offset to the peer's, its own athlete's
// progress, the other device's athlete's interpolated progress (with the snapshots held) and the
// real time, so that two processes' lines can be set side by side and a run that fell behind its
// paced frames is known.
using System;
using System.Globalization;
using System.Reflection;
using Common.InGame;
using OrvikEngine;

namespace ContentTestScripts
{
    public class RaceSyncProbe : MonoBehaviour
    {
        IGameFlow m_Flow;
        Component m_Controller;
        FieldInfo m_Progress;
        NetworkInterpolationBase m_Remote;

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
        }

        void Update()
        {
            if (m_Flow == null)
            {
                m_Flow = SceneLocator.FindGameFlow();
                if (m_Flow == null)
                    return;
                GameObject holder = GameObject.Find("EventController");
                foreach (Component part in holder.GetComponents(typeof(MonoBehaviour)))
                {
                    for (Type type = part.GetType(); type != null && m_Progress == null; type = type.BaseType)
                        m_Progress = type.GetField("progress", BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.DeclaredOnly);
                    if (m_Progress != null)
                    {
                        m_Controller = part;
                        break;
                    }
                }
            }
            if (m_Remote == null)
                m_Remote = FindObjectOfType(typeof(NetworkInterpolationBase)) as NetworkInterpolationBase;
            NetworkClock clock = NetworkClock.Instance;
            if (m_Flow.CurrentState != GameState.InAction || m_Progress == null || (object)clock == null)
                return;
            GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Race sync: {0:0.000} {1:0.000} {2:0.0000} {3} {4:0.0000} {5:0.000}",
                                        Time.timeSinceLevelLoad, clock.Offset, (float)m_Progress.GetValue(m_Controller),
                                        m_Remote == null ? 0 : m_Remote.Count, m_Remote == null ? 0f : m_Remote.CurrentA,
                                        Time.realtimeSinceStartup));
        }
    }
}
