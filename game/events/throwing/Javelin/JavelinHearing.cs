// What a javelin presentation component hears: the scene's controller, looked up when hearing
// starts, whose state changes go to the component's handler. Letting go keeps the controller for
// the component's last reads. Main thread only.
using System;

namespace JavelinEvent
{
    public sealed class JavelinHearing
    {
        readonly Action<PlayerStateEnum> m_OnState;
        IJavelinController m_Controller;

        public JavelinHearing(Action<PlayerStateEnum> onState)
        {
            m_OnState = onState;
        }

        public IJavelinController Controller { get { return m_Controller; } }

        public void Hear(bool hear)
        {
            if (hear)
                m_Controller = JavelinLocator.Controller();
            if (m_Controller == null)
                return;
            if (hear)
                m_Controller.StateChanged += m_OnState;
            else
                m_Controller.StateChanged -= m_OnState;
        }
    }
}
