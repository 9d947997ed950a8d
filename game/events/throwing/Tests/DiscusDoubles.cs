// Stand-ins around the discus controller: an input whose phase and finger the test sets, a flow
// that counts its advances, an implement that lands where the test says, and a controller whose
// engine side is those.
using System;
using System.Collections.Generic;
using Common.InGame;
using DiscusEvent;
using OrvikEngine;

namespace ThrowingEventTests
{
    public class SpinInputDouble : IDiscusInput, ShotputEvent.IShotputInput
    {
        public event Action<SpinInputPhase> PhaseChanged;
        public SpinInputPhase Phase { get; set; }
        public float FingerAngle { get; set; }
        public float ReleaseX { get; set; }
        public float ReleaseY { get; set; }

        public void SetPhase(SpinInputPhase phase)
        {
            if (phase == Phase)
                return;
            Phase = phase;
            if (PhaseChanged != null)
                PhaseChanged(phase);
        }

        public float AngleOfPoint(float x, float y)
        {
            return SpinZone.AngleOfPoint(x, y);
        }
    }

    public class ThrowFlowDouble : IGameFlow
    {
        public event Action<GameState> GameStateChanged;
        public GameState State = GameState.InAction;
        public bool LocalTurn = true;
        public CurrentPlayerEnum Player = CurrentPlayerEnum.PlayerOne;
        public int Advances;

        public GameState CurrentState { get { return State; } }
        public bool Settling { get { return false; } }
        public bool PeerReady { get; set; }
        public bool LocalReady { get; set; }
        public bool IsLocalTurn() { return LocalTurn; }
        public void SetLocalTurn(bool local) { LocalTurn = local; }
        public CurrentPlayerEnum GetCurrentPlayer() { return Player; }
        public void SetPaused(bool paused) { }
        public void AdvanceGameState() { ++Advances; }
        public void QuitEvent() { }
        public void ReturnToMenu() { }
        public void SaveAndQuit() { }
        public void RequestAdvance() { }
        public void SendReady() { }

        public void Raise(GameState state)
        {
            State = state;
            if (GameStateChanged != null)
                GameStateChanged(state);
        }
    }

    public class ImplementDouble : IThrowImplement
    {
        public event Action Landed;
        public bool IsLanded { get; private set; }
        public Transform Transform { get { return null; } }
        public Vector3 Position { get; set; }
        public Quaternion Rotation { get; set; }
        public Vector3 Velocity { get; set; }
        public bool Kinematic { get; set; }
        public bool Shown = true;
        public bool Removed;
        public int Launches;
        public Vector3 Force;
        public Vector3 Torque;

        public void PlaceAt(Vector3 position, Quaternion rotation)
        {
            Position = position;
            Rotation = rotation;
        }

        public void Launch(Vector3 force, Vector3 torque)
        {
            ++Launches;
            Kinematic = false;
            Force = force;
            Torque = torque;
        }

        public void SetShown(bool shown) { Shown = shown; }

        public void Remove()
        {
            if (Removed)
                throw new InvalidOperationException("removed twice");
            Removed = true;
        }

        public void Land(Vector3 at)
        {
            Position = at;
            Kinematic = true;
            IsLanded = true;
            if (Landed != null)
                Landed();
        }
    }

    public class TestDiscusController : DiscusController
    {
        public float Dt = 1.0f / 30.0f;
        public readonly List<ImplementDouble> Made = new List<ImplementDouble>();
        public readonly List<string> Shown = new List<string>();
        public ImplementDouble Held = new ImplementDouble { Position = new Vector3(0.0f, 1.5f, 0.0f) };

        protected internal override float FrameTime() { return Dt; }

        // Launch line along +z; measured from the origin.
        protected override void FindSceneMarks()
        {
            SetLaunchLine(new Vector3(0.0f, 0.0f, 0.0f), new Vector3(0.0f, 0.0f, 10.0f));
            MeasuringReference = Vector3.Zero;
        }

        protected override Vector3 MarkerPosition() { return new Vector3(0.0f, 1.0f, 0.0f); }

        protected override void Show() { Shown.Add(State + " " + Progress); }

        protected override IThrowImplement MakeDiscus()
        {
            ImplementDouble made = new ImplementDouble();
            Made.Add(made);
            return made;
        }

        protected override void SpawnAthlete(CurrentPlayerEnum player, PlayerProfile profile)
        {
            Held = new ImplementDouble { Position = new Vector3(0.0f, 1.5f, 0.0f) };
            HeldDiscus = Held;
        }

        protected override void RemoveAthlete(string name) { }

        public ImplementDouble Last { get { return Made.Count == 0 ? null : Made[Made.Count - 1]; } }
    }
}
