// Shows the other device's athlete from the snapshots it sends: a buffer of the newest 20
// snapshots and, once per frame, two values interpolated between the snapshots around a display
// time 0.2 s behind the synchronised clock, or extrapolated one step past the newest. The first
// value is at most 1 on entry. A snapshot with a value or time that is not a finite number is
// dropped with a log line. Adding allocates nothing. Main thread only.
using System;
using OrvikEngine;

public class NetworkInterpolationBase : MonoBehaviour
{
    public struct State
    {
        // The sender's level time when the snapshot was taken.
        public float Timestamp;
        public int PlayerState;
        public float ValueA;
        public float ValueB;
    }

    const int kBufferSize = 20;
    const double kBackTime = 0.2;
    // Closer snapshots are not divided by: the older one is shown.
    const double kMinSpanSeconds = 0.0001;
    const string kLogPrefix = "Remote athlete: ";

    // Newest first; Count entries are valid.
    readonly State[] m_Buffer = new State[kBufferSize];
    bool m_NoClockReported;

    // How far behind the synchronised clock the display runs, in seconds.
    public double BackTime { get { return kBackTime; } }
    public int Count { get; set; }
    public float CurrentA { get; set; }
    public float CurrentB { get; set; }
    public float Extra { get; set; }
    public int LastPlayerState { get; set; }

    public void AddState(int playerState, float a, float b, float timestamp)
    {
        if (!IsFinite(a) || !IsFinite(b) || !IsFinite(timestamp))
        {
            GameLog.Print(kLogPrefix + "dropped a snapshot that is not finite (" + NetworkClock.FormatTime(a) + ", " +
                          NetworkClock.FormatTime(b) + " at " + NetworkClock.FormatTime(timestamp) + ")");
            return;
        }
        // Snapshots of an earlier athlete state are no longer interpolated against.
        if (playerState != LastPlayerState)
        {
            LastPlayerState = playerState;
            Count = 0;
        }
        if (a > 1f)
            a = 1f;
        Array.Copy(m_Buffer, 0, m_Buffer, 1, kBufferSize - 1);
        m_Buffer[0] = new State { Timestamp = timestamp, PlayerState = playerState, ValueA = a, ValueB = b };
        Count = Math.Min(Count + 1, kBufferSize);
        // Only the new pair needs a look: every older pair was looked at when it was new. The
        // buffer is not reordered.
        if (Count > 1 && m_Buffer[0].Timestamp < m_Buffer[1].Timestamp)
            GameLog.Print(kLogPrefix + "snapshot of " + NetworkClock.FormatTime(m_Buffer[0].Timestamp) +
                          " s arrived after one of " + NetworkClock.FormatTime(m_Buffer[1].Timestamp) +
                          " s; kept out of order");
    }

    // Afterwards CurrentA and CurrentB hold the values to display this frame.
    public void Interpolate()
    {
        NetworkClock clock = NetworkClock.Instance;
        if ((object)clock == null)
        {
            if (!m_NoClockReported)
                GameLog.Print(kLogPrefix + "no network clock in the scene; the remote athlete stands still");
            m_NoClockReported = true;
            return;
        }
        double displayTime = (double)clock.SyncedTime() - kBackTime;
        if (m_Buffer[0].Timestamp > displayTime)
        {
            if (Count == 0)
                return;
            int i = 0;
            while (i < Count - 1 && m_Buffer[i].Timestamp > displayTime)
                ++i;
            State older = m_Buffer[i];
            State newer = m_Buffer[Math.Max(i - 1, 0)];
            double span = (double)newer.Timestamp - older.Timestamp;
            float f = span > kMinSpanSeconds ? (float)((displayTime - older.Timestamp) / span) : 0f;
            CurrentA = Mathf.Lerp(older.ValueA, newer.ValueA, f);
            CurrentB = Mathf.Lerp(older.ValueB, newer.ValueB, f);
            return;
        }
        // The display time has passed the newest snapshot: one step of extrapolation, not scaled
        // by time.
        if (Count > 1)
            CurrentA = m_Buffer[0].ValueA + (m_Buffer[0].ValueA - m_Buffer[1].ValueA);
        else
            CurrentA = m_Buffer[0].ValueA;
        CurrentB = m_Buffer[0].ValueB;
    }

    static bool IsFinite(float value)
    {
        return !float.IsNaN(value) && !float.IsInfinity(value);
    }
}
