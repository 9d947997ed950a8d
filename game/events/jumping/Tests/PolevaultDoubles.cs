// The pole vault controller without athlete, pole or scene objects, and a path set that records
// how it is shaped.
using System.Collections.Generic;
using OrvikEngine;
using PolevaultEvent;

namespace JumpingEventTests
{
    // No athlete, pole or scene objects: positions and pole moves are fields.
    public class PolevaultTestController : PolevaultController
    {
        public Vector3 Where;
        public Vector3 Mark = new Vector3(1.0f, 2.0f, 3.0f);
        public readonly List<string> PoleCalls = new List<string>();

        protected override Vector3 Position { get { return Where; } set { Where = value; } }
        protected override Vector3 MeasurePosition { get { return Mark; } }
        protected override void SpawnAthlete() { }
        protected override void RemoveAthletes() { }
        protected override void MovePole(Vector3 offset) { PoleCalls.Add("move " + offset.x.ToString("0.00")); }
        protected override void ReleasePole(bool push) { PoleCalls.Add(push ? "release pushed" : "drop"); }
    }

    public class PolevaultPathsDouble : IPolevaultPathSet
    {
        public readonly List<string> Calls = new List<string>();
        public Vector3 GetPathPosition(float t, PlayerStateEnum state) { return new Vector3(0.0f, t, 0.0f); }
        public void ResetPaths() { Calls.Add("reset"); }
        public void SetPathStart(Vector3 point, PlayerStateEnum state, bool wholePath)
        {
            Calls.Add(string.Format("start {0} {1} {2} {3} {4}", state, point.x, point.y, point.z, wholePath));
        }
        public void ShapePath(float value, PlayerStateEnum state) { Calls.Add(string.Format("shape {0} {1:0.00}", state, value)); }
    }
}
