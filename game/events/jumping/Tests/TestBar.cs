// The high jump bar without engine objects: no mount, parts or colliders; the crossbar's state
// and kinematic flag are fields.
using HighjumpEvent;

namespace JumpingEventTests
{
    public class TestBar : HighjumpBar
    {
        public int Crossbar = HighjumpCrossbar.Resting;
        public bool Kinematic = true;
        public float MountMoved;
        public bool MarkersShown;

        protected override void FindSceneParts() { }
        protected override int CrossbarState() { return Crossbar; }
        public int Wakes;
        protected override void SetKinematic(bool kinematic) { Kinematic = kinematic; }
        protected override bool IsKinematic() { return Kinematic; }
        protected override void WakeUp() { ++Wakes; }
        protected override void MoveMount(float metres) { MountMoved += metres; }
        protected override void SetMarkersActive(bool active) { MarkersShown = active; }
    }
}
