// A bar that keeps its height in steps and records its pose.
using OrvikEngine;

namespace JumpingEventTests
{
    public class BarDouble : IJumpBar
    {
        public readonly SteppedBarHeight Steps = new SteppedBarHeight(0.02f, 1.3f, 2.5f, 1.4f);
        public bool Knocked;
        public bool Frozen;
        public Vector3 Where;
        public Quaternion Turn;

        public bool IsKnocked() { return Knocked; }
        public float Height { get { return Steps.Metres; } }
        public void Freeze() { Frozen = true; }
        public void MoveBar(bool up, int steps) { Steps.Move(up, steps); }
        public void SetHeight(float target) { Steps.MoveTo(target); }
        public void SetPose(Vector3 position, Quaternion rotation) { Where = position; Turn = rotation; }
        public bool IsMoving { get; set; }
        public void SetMoving(bool moving) { IsMoving = moving; }
        public Vector3 Position() { return Where; }
        public Quaternion Rotation() { return Turn; }
    }
}
