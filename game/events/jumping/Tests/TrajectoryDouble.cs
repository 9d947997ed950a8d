// Curves whose point at a progress is (progress, state number, 0); it records the controller's
// preparations and heights.
using System.Collections.Generic;
using HighjumpEvent;
using OrvikEngine;

namespace JumpingEventTests
{
    public class TrajectoryDouble : IHighjumpTrajectory
    {
        public static readonly Vector3 Marker = new Vector3(5.0f, 0.0f, 0.0f);
        public readonly List<string> Calls = new List<string>();

        public Vector3 PositionAt(float progress, PlayerStateEnum state)
        {
            return new Vector3(progress, (float)(int)state, 0.0f);
        }

        public void CaptureFlightCurves() { Calls.Add("capture"); }
        public Vector3 TakeoffPointFor(Vector3 position) { return Marker - position; }
        public void Reset() { Calls.Add("reset"); }
        public void PreparePhase(Vector3 from, PlayerStateEnum state, Vector3 target) { Calls.Add("prepare " + state); }
        public void SetPhaseHeight(float height, PlayerStateEnum state) { Calls.Add("height " + state + " " + height.ToString("0.00")); }
    }
}
