// A game behaviour that counts its per-frame calls and its pause events.
using System.Collections.Generic;

namespace GameCoreTests
{
    public class CountingBehaviour : GameBehaviour
    {
        public int Updates;
        public readonly List<bool> PauseEvents = new List<bool>();

        public CountingBehaviour()
        {
            PausedChanged += PauseEvents.Add;
        }

        public override void OnUpdate()
        {
            ++Updates;
        }
    }
}
