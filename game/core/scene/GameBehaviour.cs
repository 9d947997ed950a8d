// The base of the game's behaviours: a paused flag the flow sets on every component of the
// scene at once, with an event for components that must react, and a per-frame hook that runs
// only while unpaused. Main thread only.
using System;
using OrvikEngine;

public class GameBehaviour : MonoBehaviour
{
    bool m_Paused;

    public event Action<bool> PausedChanged;

    public bool Paused { get { return m_Paused; } }

    public void SetPaused(bool paused)
    {
        if (paused == m_Paused)
            return;
        m_Paused = paused;
        Action<bool> handler = PausedChanged;
        if (handler != null)
            handler(paused);
    }

    // The engine's per-frame message.
    public void Update()
    {
        if (!m_Paused)
            OnUpdate();
    }

    // The per-frame work of derived classes.
    public virtual void OnUpdate()
    {
    }
}
