// Test content: where the athlete goes over the bar. Through the swing and the bar flight, each of
// the athlete's active colliders is followed; where its centre crosses the bar's vertical plane
// (where the loose bar was put) its lowest point is taken. When the vault is judged, the lowest of
// these is printed with where in the plant window the pole was planted, the take-off value, the
// bar's height and what the judgement saw. With ORVIK_VAULT_SPEED set, the run speed is held at
// that value until the plant and the plant comes at 0.7 of the plant window, so that a run gives
// the take-off value the speed names.
using System;
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;
using PolevaultEvent;

namespace ContentTestScripts
{
    public class VaultClearance : MonoBehaviour
    {
        PolevaultController m_Controller;
        PolevaultBar m_Bar;
        float m_HeldSpeed = -1.0f;
        readonly Dictionary<Collider, float> m_LastZ = new Dictionary<Collider, float>();
        readonly Dictionary<Collider, float> m_LastBottom = new Dictionary<Collider, float>();
        float m_Lowest;
        float m_LastProgress;
        float m_PlantedAt;
        int m_Crossed;

        void Start()
        {
            m_Controller = PolevaultLocator.FindController() as PolevaultController;
            m_Bar = PolevaultLocator.FindBar() as PolevaultBar;
            string held = Environment.GetEnvironmentVariable("ORVIK_VAULT_SPEED");
            if (!string.IsNullOrEmpty(held))
                m_HeldSpeed = float.Parse(held, CultureInfo.InvariantCulture);
            if (m_Controller != null)
                m_Controller.PlayerStateChanged += OnStateChanged;
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            if (state == PlayerStateEnum.Swing)
            {
                m_PlantedAt = m_LastProgress;
                m_LastZ.Clear();
                m_LastBottom.Clear();
                m_Lowest = float.MaxValue;
                m_Crossed = 0;
            }
            else if (state == PlayerStateEnum.Cleared || state == PlayerStateEnum.Failed)
            {
                GameLog.Print(string.Format(CultureInfo.InvariantCulture,
                                            "Vault clearance: planted at {0:0.00}, take-off value {1:0.00}, {2} colliders " +
                                                "over the bar plane, the lowest at {3:0.00} m; bar {4:0.00} m, passed {5}, " +
                                                "contact {6}, disturbed {7}",
                                            m_PlantedAt, m_Controller.takeOffValue, m_Crossed, m_Crossed > 0 ? m_Lowest : 0.0f,
                                            m_Bar.Height, m_Controller.barPassed, m_Controller.barContact, m_Bar.IsKnocked()));
            }
        }

        void Update()
        {
            if (m_Controller == null)
                return;
            PlayerStateEnum state = m_Controller.State;
            if (state == PlayerStateEnum.PlantWindow)
                m_LastProgress = m_Controller.Progress;
            if (m_HeldSpeed <= 0.0f)
                return;
            if (state >= PlayerStateEnum.SetOff && state <= PlayerStateEnum.PlantWindow)
                PolevaultPerformanceModel.Instance.Rating = m_HeldSpeed;
            if (state == PlayerStateEnum.PlantWindow && m_Controller.Progress >= 0.7f)
                m_Controller.PlantSwipe();
        }

        // After the frame's animation has placed the bones.
        void LateUpdate()
        {
            if (m_Controller == null || m_Bar == null || m_Bar.body == null)
                return;
            PlayerStateEnum state = m_Controller.State;
            if (state != PlayerStateEnum.Swing && state != PlayerStateEnum.BarFlight)
                return;
            float plane = m_Bar.body.resetPosition.z;
            foreach (Component found in m_Controller.GetComponentsInChildren(typeof(Collider)))
            {
                Collider collider = (Collider)found;
                if (collider.name != ContentNames.AthleteCollider)
                    continue;
                float z = collider.transform.position.z;
                float bottom = collider.bounds.Min.y;
                float lastZ;
                if (m_LastZ.TryGetValue(collider, out lastZ) && lastZ < plane && z >= plane)
                {
                    float t = (plane - lastZ) / (z - lastZ);
                    float atPlane = m_LastBottom[collider] + (bottom - m_LastBottom[collider]) * t;
                    m_Lowest = Math.Min(m_Lowest, atPlane);
                    ++m_Crossed;
                }
                m_LastZ[collider] = z;
                m_LastBottom[collider] = bottom;
            }
        }
    }
}
