// Holds the hurdles flow's recently-advanced flag for 0.2 s of game time after a touch moved
// the game on. Main thread only.
using System;
using System.Collections;
using System.Collections.Generic;

namespace HurdlesEvent
{
    public class HurdlesAdvanceHold : IEnumerator<object>
    {
        const float kHoldSeconds = 0.2f;

        object current;
        readonly HurdlesFlow flow;
        int step;

        public HurdlesAdvanceHold(HurdlesFlow flow)
        {
            this.flow = flow;
        }

        public object Current { get { return current; } }

        public bool MoveNext()
        {
            switch (step)
            {
            case 0:
                flow.RecentlyAdvanced = true;
                current = GameClock.Current.WaitSeconds(kHoldSeconds);
                step = 1;
                return true;
            case 1:
                flow.RecentlyAdvanced = false;
                step = -1;
                return false;
            default:
                return false;
            }
        }

        public void Reset()
        {
            throw new NotSupportedException();
        }

        public void Dispose()
        {
            step = -1;
        }
    }
}
