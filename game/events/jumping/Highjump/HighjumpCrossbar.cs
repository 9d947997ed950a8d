// The loose crossbar on the high jump bar's pegs. It counts as knocked only once it has fallen
// into a trigger volume (the one catching it below the pegs); an athlete's touch only marks the
// bar as moving, so its pose goes to the peer, and sounds the hit. Every reset puts it back to
// resting. Main thread only (physics callbacks run in the engine's step on the main thread).
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpCrossbar : ResettableBody
    {
        public const int Resting = 1;
        public const int Fallen = 2;

        public IHighjumpAudio eventAudio;
        public HighjumpBar bar;
        int m_BarState;

        public int BarState
        {
            get { return m_BarState; }
            set { m_BarState = value; }
        }

        public override void Start()
        {
            base.Start();
            eventAudio = HighjumpLocator.FindAudio();
            bar = HighjumpLocator.FindBar() as HighjumpBar;
        }

        public override void ResetPose()
        {
            base.ResetPose();
            m_BarState = Resting;
        }

        public void OnTriggerEnter(Collider other)
        {
            Fall(other != null ? other.name : null);
        }

        public void OnCollisionEnter(Collision collision)
        {
            if (collision == null || collision.collider == null)
                return;
            Touch(collision.collider.name);
        }

        internal void Fall(string volumeName)
        {
            GameLog.Print("Crossbar: fell into " + volumeName);
            m_BarState = Fallen;
            if (bar != null)
                bar.HideNamedChildren();
        }

        internal void Touch(string colliderName)
        {
            if (colliderName == null || !colliderName.Contains(ContentNames.AthleteCollider))
                return;
            if (bar != null)
                bar.SetMoving(true);
            GameLog.Print("Crossbar: touched by " + colliderName);
            if (eventAudio != null)
                eventAudio.PlayBarHit();
        }
    }
}
