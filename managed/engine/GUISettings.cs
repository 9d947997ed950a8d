// A skin's text-editing settings: the cursor and selection colours and the cursor's flash
// period. Main thread.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    [Serializable]
    [SerializePrivateVariables]
    public sealed class GUISettings
    {
        // Part of the stored skin data; nothing reads them.
        bool m_SwitchA = true;
        bool m_SwitchB = true;
        Color m_CursorColor = new Color(1, 1, 1, 1);
        float m_CursorFlashSpeed = -1; // seconds per period; negative: the engine's
        Color m_SelectionColor = new Color(0.5f, 0.5f, 1, 1);

        public bool switchA { get { return m_SwitchA; } set { m_SwitchA = value; } }
        public bool switchB { get { return m_SwitchB; } set { m_SwitchB = value; } }
        public Color cursorColor { get { return m_CursorColor; } set { m_CursorColor = value; } }
        public Color selectionColor { get { return m_SelectionColor; } set { m_SelectionColor = value; } }

        // A negative or unset (NaN) period reads as the engine's.
        public float cursorFlashSpeed
        {
            get { return m_CursorFlashSpeed >= 0 ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed(); }
            set { m_CursorFlashSpeed = value; }
        }

        // Seconds per cursor flash period.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetCursorFlashSpeed();
    }
}
