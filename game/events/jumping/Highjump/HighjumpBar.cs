// The high jump bar: its height, moved in 2 cm steps between 1.30 m and 2.50 m by moving the
// mount that carries the pegs and crossbar, and the crossbar's part in the attempt. Presentation
// puts every part back to its start pose at 1.40 m; walking to the start resets the parts and
// shows the markers; the set position keeps the chosen height as the parts' reset pose; the
// attempt hands the crossbar to physics (on the acting device); its end freezes it. Pausing
// freezes the crossbar and resuming gives it back its flag from before the pause. In two-device
// play the acting device sends each height change. Main thread only.
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpBar : GameBehaviour, IJumpBar
    {
        public const float StepMetres = 0.02f;
        public const float LowestMetres = 1.3f;
        public const float HighestMetres = 2.5f;
        public const float PresentationMetres = 1.4f;
        public const string MountName = "BarMount";
        public const string MarkerName = "BarMarker";
        // The crossbar, the trigger that catches it when it falls, and the fault volume under it.
        public const string ColliderA = "Crossbar";
        public const string ColliderB = "FallTrigger";
        public const string ColliderC = "BarFault";

        public readonly List<IBarPart> parts = new List<IBarPart>();
        public HighjumpCrossbar body;
        public IHighjumpPeer stateMachine;
        public IGameFlow flow;
        public IHighjumpController controller;
        public Transform mount;
        public readonly SteppedBarHeight height = new SteppedBarHeight(StepMetres, LowestMetres, HighestMetres, PresentationMetres);
        public Vector3 step = new Vector3(0.0f, StepMetres, 0.0f);
        public bool moving;
        bool m_KinematicBeforePause;

        public float Height
        {
            get { return height.Metres; }
            set { height.Metres = value; }
        }

        public bool IsMoving { get { return moving; } }

        public virtual void Start()
        {
            flow = SceneLocator.FindGameFlow();
            controller = HighjumpLocator.FindController();
            stateMachine = HighjumpLocator.FindPeer();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            FindSceneParts();
            PausedChanged += OnPausedChanged;
        }

        // The mount, the parts and the collision rules among the scene's objects.
        protected virtual void FindSceneParts()
        {
            GameObject mountObject = GameObject.Find(MountName);
            mount = mountObject != null ? mountObject.transform : null;
            FindParts();
            IgnoreCollisions();
        }

        public void OnDestroy()
        {
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
        }

        void FindParts()
        {
            foreach (Component component in GetComponentsInChildren(typeof(MonoBehaviour), true))
            {
                IBarPart part = component as IBarPart;
                if (part == null)
                    continue;
                parts.Add(part);
                if (part is HighjumpCrossbar)
                    body = (HighjumpCrossbar)part;
            }
        }

        // The crossbar never enters the fault volume (only the athlete's relay reports it), and the
        // athlete's colliders never meet the fall trigger.
        void IgnoreCollisions()
        {
            Collider a = null, b = null, c = null;
            foreach (Component component in GetComponentsInChildren(typeof(Collider), true))
            {
                Collider collider = (Collider)component;
                if (collider.name == ColliderA)
                    a = collider;
                else if (collider.name == ColliderB)
                    b = collider;
                else if (collider.name == ColliderC)
                    c = collider;
            }
            if (a != null && c != null)
                Physics.IgnoreCollision(c, a);
            Transform athlete = controller != null ? controller.AthleteTransform : null;
            if (b == null || athlete == null)
                return;
            foreach (Component component in athlete.GetComponentsInChildren(typeof(Collider)))
                Physics.IgnoreCollision(b, (Collider)component);
        }

        bool Watching()
        {
            return GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow != null && !flow.IsLocalTurn();
        }

        internal void OnGameStateChanged(GameState state)
        {
            switch (state)
            {
            case GameState.Presentation:
                if (parts.Count == 0)
                    break;
                // The mount too, so that a replayed event starts at the height it shows.
                MoveMount(PresentationMetres - height.Metres);
                height.Metres = PresentationMetres;
                foreach (IBarPart part in parts)
                    part.RestoreInitialPose();
                break;
            case GameState.AttemptStart:
                foreach (IBarPart part in parts)
                    part.ResetPose();
                SetMarkersActive(true);
                moving = false;
                break;
            case GameState.GetReady:
                foreach (IBarPart part in parts)
                    part.CapturePose();
                break;
            case GameState.InAction:
                if (!Watching())
                    SetKinematic(false);
                break;
            case GameState.AttemptOver:
                SetKinematic(true);
                break;
            }
        }

        Rigidbody CrossbarBody()
        {
            return body != null ? (Rigidbody)body.GetComponent(typeof(Rigidbody)) : null;
        }

        protected virtual void SetKinematic(bool kinematic)
        {
            Rigidbody rigidbody = CrossbarBody();
            if (rigidbody != null)
                rigidbody.isKinematic = kinematic;
        }

        protected virtual bool IsKinematic()
        {
            Rigidbody rigidbody = CrossbarBody();
            return rigidbody == null || rigidbody.isKinematic;
        }

        protected virtual void WakeUp()
        {
            Rigidbody rigidbody = CrossbarBody();
            if (rigidbody != null)
                rigidbody.WakeUp();
        }

        // A pause freezes the crossbar; the resume gives it back the flag it had.
        internal void OnPausedChanged(bool paused)
        {
            if (paused)
            {
                m_KinematicBeforePause = IsKinematic();
                SetKinematic(true);
                return;
            }
            SetKinematic(m_KinematicBeforePause);
            if (!Watching() && !m_KinematicBeforePause)
                WakeUp();
        }

        // Moves the mount by the height difference in metres.
        protected virtual void MoveMount(float metres)
        {
            if (mount != null)
                mount.position = mount.position + new Vector3(0.0f, metres, 0.0f);
        }

        public void MoveBar(bool up, int steps)
        {
            float moved = height.Move(up, steps);
            MoveMount(step.y * moved);
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow != null && flow.IsLocalTurn() &&
                stateMachine != null)
                stateMachine.SendBarHeight(height.Metres);
        }

        public void SetHeight(float target)
        {
            float difference = height.Metres - target;
            int steps = (int)System.Math.Round(System.Math.Abs(difference) / StepMetres, System.MidpointRounding.ToEven);
            if (difference > 0.0f)
                MoveBar(false, steps);
            else if (difference < 0.0f)
                MoveBar(true, steps);
        }

        // Without a crossbar nothing stands to be cleared.
        public bool IsKnocked()
        {
            return CrossbarState() != HighjumpCrossbar.Resting;
        }

        protected virtual int CrossbarState()
        {
            return body != null ? body.BarState : 0;
        }

        public void Freeze()
        {
            SetKinematic(true);
        }

        public void SetPose(Vector3 position, Quaternion rotation)
        {
            if (body == null)
                return;
            body.transform.position = position;
            body.transform.rotation = rotation;
        }

        public void SetMoving(bool value)
        {
            moving = value;
        }

        public Vector3 Position()
        {
            return body != null ? body.transform.position : Vector3.Zero;
        }

        public Quaternion Rotation()
        {
            return body != null ? body.transform.rotation : Quaternion.Identity;
        }

        // The markers go when the crossbar falls and come back for the next attempt.
        public void HideNamedChildren()
        {
            SetMarkersActive(false);
        }

        protected virtual void SetMarkersActive(bool active)
        {
            foreach (Component component in GetComponentsInChildren(typeof(Transform), true))
            {
                if (component.name == MarkerName)
                    component.gameObject.active = active;
            }
        }
    }
}
