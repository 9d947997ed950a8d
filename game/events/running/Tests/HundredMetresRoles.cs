// Stand-ins for the roles of a HundredMetresEvent scene that the template's classes find: controller, HUD,
// input, audio, trajectory and camera path, in one object.
using System;
using System.Collections.Generic;
using OrvikEngine;
using HundredMetresEvent;

namespace RunningEventTests
{
    public class HundredMetresRoles : IHundredMetresController, IEventHud, IHundredMetresInput, IHundredMetresAudio, IHundredMetresTrajectory, IHundredMetresCameraPath
    {
        public event Action<PlayerStateEnum> PlayerStateChanged;
        public event Action HudReady;
        public bool SetSequenceDone;
        public float Result;
        public readonly List<string> Calls = new List<string>();
        // The path's points: x is the progress, z the offset of the path.
        public float PathOffset;

        public void RaiseState(PlayerStateEnum state)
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
        public PlayerStateEnum GetPlayerState() { return PlayerStateEnum.Idle; }
        public event Action StartSwiped { add { } remove { } }
        public event Action<float, float> StrokeMeasured { add { } remove { } }
        public float GetResult() { return Result; }

        public Vector3 PositionAt(float progress, PlayerStateEnum state)
        {
            return new Vector3(progress, 0.0f, (float)state);
        }

        public void Reset() { }

        public void PlacePath(Vector3 point, PlayerStateEnum state, bool align) { }

        public Vector3 PointAt(float t) { return new Vector3(t, 0.0f, PathOffset); }
        public void RaiseMiddleNodes(float height) { Calls.Add("RaiseMiddleNodes"); }
        public void RestoreNodePositions() { Calls.Add("RestoreNodePositions"); }
        public void ResetRotation() { Calls.Add("ResetRotation"); }
        public void CaptureNodePositions() { Calls.Add("CaptureNodePositions"); }
        public void SetFirstNodePosition(Vector3 point) { Calls.Add("SetFirstNodePosition " + point.x); }
        public void AlignFirstNodeTo(Vector3 point) { Calls.Add("AlignFirstNodeTo " + point.x); }
    }
}
