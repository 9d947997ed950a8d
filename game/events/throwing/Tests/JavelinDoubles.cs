// Stand-ins around the javelin controller: a javelin that lands where the test says, a controller
// whose engine side is those (marks on the runway along +z, a marker the test moves, draws the
// test gives), and a controller double that stores what it is told.
using System;
using System.Collections.Generic;
using Common.InGame;
using JavelinEvent;
using OrvikEngine;

namespace ThrowingEventTests
{
    public class JavelinDouble : IJavelinImplement
    {
        public event Action Landed;
        public bool IsLanded { get; private set; }
        public Transform Transform { get { return null; } }
        public Vector3 Position { get; set; }
        public Quaternion Rotation { get; set; }
        public Vector3 Velocity { get; set; }
        public bool Kinematic { get; set; }
        public Vector3 Force;
        public int Pushes;
        public bool Flying;

        public JavelinDouble()
        {
            Kinematic = true;
        }

        public void AddForce(Vector3 force)
        {
            Force += force;
            ++Pushes;
        }

        public void StartFlight() { Flying = true; }

        public void Land(Vector3 at)
        {
            Position = at;
            Kinematic = true;
            IsLanded = true;
            if (Landed != null)
                Landed();
        }
    }

    public class TestJavelinController : JavelinController
    {
        public static readonly Vector3 Line = new Vector3(0.0f, 0.0f, 0.0f);
        public static readonly Vector3 RunUpMark = new Vector3(0.0f, 0.0f, -30.0f);
        public static readonly Vector3 Hand = new Vector3(0.3f, 1.8f, -1.0f);

        public float Dt = 1.0f / 30.0f;
        public Vector3 MarkerAt = new Vector3(0.0f, 1.0f, -25.0f);
        public Vector3 Own = new Vector3(0.0f, 0.0f, -25.0f);
        public readonly Queue<float> Draws = new Queue<float>();
        public readonly List<JavelinDouble> Made = new List<JavelinDouble>();
        public bool HeldShown = true;
        public int Spawns;
        public int Clearances;

        protected internal override float FrameTime() { return Dt; }

        protected override float RandomValue() { return Draws.Count == 0 ? 0.5f : Draws.Dequeue(); }

        protected override Vector3 OwnPosition
        {
            get { return Own; }
            set { Own = value; }
        }

        protected override void FindSceneMarks() { SetMarks(Line, RunUpMark); }
        protected override Vector3 MarkerPosition() { return MarkerAt; }
        protected override Vector3 HeldPosition() { return Hand; }
        protected override Quaternion HeldRotation() { return Quaternion.Identity; }
        protected override void HideHeldJavelin() { HeldShown = false; }

        protected override IJavelinImplement MakeJavelin()
        {
            JavelinDouble made = new JavelinDouble();
            Made.Add(made);
            return made;
        }

        protected override void DestroyJavelins() { ++Clearances; }

        protected override void SpawnAthlete(CurrentPlayerEnum player, PlayerProfile profile)
        {
            ++Spawns;
            HeldShown = true;
        }

        protected override void RemoveAthlete(string name) { }

        public JavelinDouble Last { get { return Made.Count == 0 ? null : Made[Made.Count - 1]; } }
    }

    public class JavelinControllerDouble : IJavelinController
    {
        public readonly List<PlayerStateEnum> States = new List<PlayerStateEnum>();
        public readonly List<string> Calls = new List<string>();

        public event Action<PlayerStateEnum> StateChanged;

        event Action<PlayerStateEnum> IDisciplineController<PlayerStateEnum>.PlayerStateChanged
        {
            add { StateChanged += value; }
            remove { StateChanged -= value; }
        }

        public PlayerStateEnum State { get; set; }

        public void SetState(PlayerStateEnum state)
        {
            if (state == State)
                return;
            State = state;
            States.Add(state);
            if (StateChanged != null)
                StateChanged(state);
        }

        public Transform MarkerTransform { get { return null; } }
        public float Progress { get; set; }
        string m_ResultText = string.Empty;
        // As the controller shows it: empty until the test gives one.
        public string ResultText { get { return m_ResultText; } set { m_ResultText = value; } }
        public float Distance { get; set; }
        public void SetDistance(float distance) { Distance = distance; }
        public bool Success;
        public ValueSuccessAttempt AttemptResult() { return new ValueSuccessAttempt(Distance, Success); }
        public float Speed { get { return 0.3f; } }
        public bool Thrown { get { return false; } }
        public IJavelinImplement ThrownJavelin { get { return null; } }
        public void StartRunUp() { Calls.Add("StartRunUp"); }
        public void Throw(float angle) { Calls.Add("Throw " + angle.ToString("0.###", System.Globalization.CultureInfo.InvariantCulture)); }

        public void AddStroke(float length, float duration)
        {
            Calls.Add("AddStroke " + length.ToString(System.Globalization.CultureInfo.InvariantCulture) + " " +
                      duration.ToString("0.###", System.Globalization.CultureInfo.InvariantCulture));
        }

        public void Launch(JavelinLaunchKind kind, Vector3 direction, float angle, float power)
        {
            Calls.Add("Launch " + kind);
        }
    }
}
