// Stand-ins for the roles of a running scene that the template's classes find: controller, HUD,
// input, audio, trajectory and camera path, in one object. Each discipline's roles name its own
// interfaces over these members.
using System;
using System.Collections.Generic;
using OrvikEngine;

namespace RunningEventTests
{
    public class RunningRoles<TState> : IEventHud where TState : struct
    {
        public event Action<TState> PlayerStateChanged;
        public event Action HudReady;
        public bool SetSequenceDone;
        public float Result;
        public readonly List<string> Calls = new List<string>();
        // The path's points: x is the progress, z the offset of the path.
        public float PathOffset;

        public void RaiseState(TState state)
        {
            if (PlayerStateChanged != null)
                PlayerStateChanged(state);
        }

        public void RaiseHudReady()
        {
            if (HudReady != null)
                HudReady();
        }

        public bool IsSetSequenceDone() { return SetSequenceDone; }
        public TState GetPlayerState() { return default(TState); }
        public void SetPlayerState(TState state) { RaiseState(state); }
        public Transform GetAthleteTransform() { return null; }
        public Transform GetCameraTarget() { return null; }
        public float GetProgress() { return 0.0f; }
        public float GetCountdown() { return 0.0f; }
        public void SetCountdown(float seconds) { }
        public float GetClock() { return 0.0f; }
        public void SetClock(float seconds) { }
        public string GetTimeText() { return string.Empty; }
        public bool IsLocalFinished() { return false; }
        public void SetLocalFinished(bool finished) { }
        public bool IsPeerFinished() { return false; }
        public void SetPeerFinished(bool finished) { }
        public float GetOtherResult() { return 0.0f; }
        public void SetOtherResult(float seconds) { }
        public void OnAthleteProgress(float progress, TState state) { }
        public event Action StartSwiped { add { } remove { } }
        public event Action<float, float> StrokeMeasured { add { } remove { } }
        public float GetResult() { return Result; }

        public Vector3 PositionAt(float progress, TState state)
        {
            return new Vector3(progress, 0.0f, Convert.ToSingle(state));
        }

        public void Reset() { }

        public void PlacePath(Vector3 point, TState state, bool align) { }

        public Vector3 PointAt(float t) { return new Vector3(t, 0.0f, PathOffset); }
        public void RaiseMiddleNodes(float height) { Calls.Add("RaiseMiddleNodes"); }
        public void RestoreNodePositions() { Calls.Add("RestoreNodePositions"); }
        public void ResetRotation() { Calls.Add("ResetRotation"); }
        public void CaptureNodePositions() { Calls.Add("CaptureNodePositions"); }
        public void SetFirstNodePosition(Vector3 point) { Calls.Add("SetFirstNodePosition " + point.x); }
        public void AlignFirstNodeTo(Vector3 point) { Calls.Add("AlignFirstNodeTo " + point.x); }
    }
}
