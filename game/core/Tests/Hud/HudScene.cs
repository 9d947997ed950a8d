// A HUD whose slides the test steps frame by frame, and a click counter for the event audio.
using System.Collections;
using System.Collections.Generic;

namespace GameCoreTests
{
    public class ClickCounter : IEventAudio
    {
        public int Count;
        public void PlayEffect() { ++Count; }
        public void OnGameStateChanged(Common.InGame.GameState state) { }
    }

    // Runs its slides as the engine runs coroutines by name: the first step at the start, one
    // step per frame after, a new start of a name replacing the running one.
    public class SteppedHud : FieldEventHud
    {
        readonly Dictionary<string, IEnumerator> m_Running = new Dictionary<string, IEnumerator>();
        public float DeltaTime = 1f / 30f;
        public readonly List<string> Ready = new List<string>();

        public SteppedHud()
        {
            HudReady += () => Ready.Add("marks " + AttemptMarks.Count);
        }

        public bool Sliding(string routine)
        {
            return m_Running.ContainsKey(routine);
        }

        public void Frame(float seconds)
        {
            DeltaTime = seconds;
            foreach (KeyValuePair<string, IEnumerator> running in new List<KeyValuePair<string, IEnumerator>>(m_Running))
            {
                if (!running.Value.MoveNext())
                    m_Running.Remove(running.Key);
            }
        }

        public void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Frame(1f / 30f);
        }

        protected internal override void StartSlide(string routine)
        {
            IEnumerator body = routine == BarSlideRoutine ? BarSlide()
                               : routine == PauseButtonSlideRoutine ? PauseButtonSlide() : RowsSlide();
            if (body.MoveNext())
                m_Running[routine] = body;
        }

        protected internal override void StopSlide(string routine)
        {
            m_Running.Remove(routine);
        }

        protected internal override float FrameTime()
        {
            return DeltaTime;
        }
    }
}
