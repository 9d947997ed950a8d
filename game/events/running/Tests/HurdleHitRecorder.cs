// A hurdles controller stand-in that keeps the knock speeds it hears of.
using System.Collections.Generic;
using HurdlesEvent;

namespace RunningEventTests
{
    public class HurdleHitRecorder : HurdlesRoles, IHurdleHitReceiver
    {
        public readonly List<float> Hits = new List<float>();

        public void HitHurdle(float speed)
        {
            Hits.Add(speed);
        }
    }
}
