// Runs one camera flythrough per game-flow state: entering a state halts the previous state's
// flythrough and restarts the new one from its path's start; pausing halts the current one where
// it is. The event camera follows ActiveCamera, which is null in states without a flythrough.
// Disciplines fill the table in RegisterFlythroughs, once, at start. Main thread only.
using System;
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

public class FlythroughCameraManager : GameBehaviour, IFlythroughManager
{
    public IGameFlow Flow { get; private set; }
    public readonly Dictionary<GameState, IFlythroughController> Flythroughs;
    public GameState LastState { get; private set; }

    Transform m_ActiveCamera;

    public event Action<Transform> ActiveCameraChanged;

    public Transform ActiveCamera { get { return m_ActiveCamera; } }

    public FlythroughCameraManager()
    {
        Flythroughs = new Dictionary<GameState, IFlythroughController>();
    }

    public virtual void Start()
    {
        RegisterFlythroughs();
        Flow = SceneLocator.FindGameFlow();
        if (Flow != null)
            Flow.GameStateChanged += OnGameStateChanged;
        else
            GameLog.Print("Flythroughs: no game flow in the scene; the cameras stay where they are");
        PausedChanged += OnPausedChanged;
    }

    // Fills Flythroughs; the base has none.
    protected virtual void RegisterFlythroughs()
    {
    }

    // Registers every flythrough of the scene by the name of its parent object: the presentation's
    // under Presentation, the set position's under GetReady; any other is left out. The
    // disciplines' RegisterFlythroughs call it.
    protected void RegisterFlythroughsByParent()
    {
        foreach (object found in SceneLocator.Scene.FindObjectsOfType(typeof(IFlythroughController)))
        {
            IFlythroughController controller = (IFlythroughController)found;
            Transform parent = controller.transform.parent;
            if (parent == null)
                continue;
            if (parent.name == ContentNames.PresentationFlythrough)
                Flythroughs[GameState.Presentation] = controller;
            else if (parent.name == ContentNames.SetFlythrough)
                Flythroughs[GameState.GetReady] = controller;
        }
    }

    public void OnGameStateChanged(GameState state)
    {
        IFlythroughController controller;
        if (Flythroughs.TryGetValue(LastState, out controller))
            controller.finished = true;
        if (!Flythroughs.TryGetValue(state, out controller))
        {
            // LastState stays: its flythrough is the one halted on the next change.
            SetActiveFlythrough(null);
            return;
        }
        controller.ResetToStart();
        SetActiveFlythrough(controller.transform);
        controller.finished = false;
        LastState = state;
    }

    public void OnPausedChanged(bool paused)
    {
        IFlythroughController controller;
        if (Flow != null && Flythroughs.TryGetValue(Flow.CurrentState, out controller))
            controller.finished = paused;
    }

    // A destroyed transform compares equal to null, so it counts as none.
    public void SetActiveFlythrough(Transform active)
    {
        if (active != m_ActiveCamera)
        {
            m_ActiveCamera = active;
            Action<Transform> handler = ActiveCameraChanged;
            if (handler != null)
                handler(active);
        }
        m_ActiveCamera = active;
    }
}
