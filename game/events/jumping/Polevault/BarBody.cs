// The loose bar on the pole vault's pegs. A contact's start by the athlete marks the bar as
// touched and sounds the hit; a contact's end means the bar has moved, so it counts as disturbed
// until it is put back. Contacts while the bar is kinematic (a pause, the attempt's end) move
// nothing and are left out, and so are the pegs it rests on while it lies where it was put: their
// contact ends also when the bar is made kinematic or settles, but once the bar has left its place
// they mean it came off them. Main thread only (physics callbacks run in the engine's step on the
// main thread).
using OrvikEngine;

namespace PolevaultEvent
{
    public class BarBody : ResettableBody
    {
        public const int Unplaced = 0;
        public const int Resting = 1;
        public const int Disturbed = 2;
        // The pegs' colliders' names end so.
        public const string PegName = "Peg";
        // How far the bar may lie from where it was put and still rest on its pegs (metres).
        public const float RestTolerance = 0.02f;

        public IPolevaultAudio eventAudio;
        public IJumpBar bar;
        int m_ContactState;

        public int ContactState
        {
            get { return m_ContactState; }
            set { m_ContactState = value; }
        }

        public override void Start()
        {
            base.Start();
            eventAudio = PolevaultLocator.FindAudio();
            bar = PolevaultLocator.FindBar();
        }

        public override void ResetPose()
        {
            base.ResetPose();
            m_ContactState = Resting;
        }

        public void OnCollisionEnter(Collision collision)
        {
            if (collision != null && collision.collider != null)
                Hit(collision.collider.name);
        }

        public void OnCollisionExit(Collision collision)
        {
            if (collision != null && collision.collider != null)
                ContactEnded(collision.collider.name, IsKinematic(), OffItsPlace());
        }

        bool IsKinematic()
        {
            Rigidbody body = (Rigidbody)GetComponent(typeof(Rigidbody));
            return body == null || body.isKinematic;
        }

        internal void Hit(string colliderName)
        {
            if (colliderName == null || !colliderName.Contains(ContentNames.AthleteCollider))
                return;
            if (bar != null)
                bar.SetMoving(true);
            if (eventAudio != null)
                eventAudio.PlayBarHit();
        }

        bool OffItsPlace()
        {
            return (transform.position - resetPosition).Length > RestTolerance;
        }

        internal void ContactEnded(string colliderName, bool kinematic, bool offItsPlace)
        {
            if (kinematic || colliderName == null || (colliderName.EndsWith(PegName) && !offItsPlace))
                return;
            if (m_ContactState != Disturbed)
                GameLog.Print("Bar: disturbed by " + colliderName);
            m_ContactState = Disturbed;
        }
    }
}
