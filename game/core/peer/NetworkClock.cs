// Estimates the other device's level clock from ping round trips over the peer session: a
// filtered one-way latency and the offset between the two level clocks. Pings and replies go
// unreliably to the peer's object of the same name; times are seconds since the level loaded,
// written in the invariant culture. A reply that is not two finite numbers is dropped with a log
// line and changes nothing. One instance per scene. Main thread only.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

public class NetworkClock : MonoBehaviour
{
    // The methods the peer's clock is called by: OnPing and OnPeerMessage.
    public const string PingMethod = "OnPing";
    public const string PongMethod = "OnPeerMessage";
    const float kPingSpacingSeconds = 1.5f;
    // Half of the longest round trip that is used.
    const float kMaxLatencySeconds = 1.0f;
    const string kLogPrefix = "Network clock: ";

    readonly List<float> m_Samples = new List<float>();

    public static NetworkClock Instance { get; internal set; }

    // The accepted one-way latencies kept between measurements.
    public List<float> Samples { get { return m_Samples; } }
    public float Latency { get; private set; }
    // Added to the local level time, gives the peer's level time without the latency.
    public float Offset { get; private set; }
    public int PingCount { get { return 5; } }
    public int KeptSamples { get { return 3; } }
    public float CurrentTime { get; set; }

    internal static void ResetForTests()
    {
        Instance = null;
    }

    // Lets the session deliver pings and replies to this clock.
    public void Awake()
    {
        Instance = this;
        PeerSession.Current.AllowReceiver(PeerObjectName, PingMethod);
        PeerSession.Current.AllowReceiver(PeerObjectName, PongMethod);
    }

    public void OnDestroy()
    {
        if ((object)Instance == this)
            Instance = null;
    }

    public void StartSync()
    {
        GameClock.Current.StartRoutine(this, ClockSyncRoutine());
    }

    public IEnumerator ClockSyncRoutine()
    {
        for (int i = 0; i < PingCount; ++i)
        {
            SendPing();
            yield return GameClock.Current.WaitSeconds(kPingSpacingSeconds);
        }
    }

    // The estimate of the peer's level time now.
    public float SyncedTime()
    {
        CurrentTime = LevelTime() + Offset + Latency;
        return CurrentTime;
    }

    public void SendPing()
    {
        PeerSession.Current.SendMessage(PeerObjectName, PingMethod, FormatTime(LevelTime() + Offset), false);
    }

    // Answers a ping with its text and this device's level time. The estimate stays: both
    // devices sync, and the one answering last still shows the peer against the peer's clock.
    public void OnPing(string pingText)
    {
        float sent;
        if (!TryParseTime(pingText, out sent))
        {
            GameLog.Print(kLogPrefix + "dropped a ping that is no time: " + NetworkPeer.LogText(pingText));
            return;
        }
        PeerSession.Current.SendMessage(PeerObjectName, PongMethod,
                                        pingText + NetworkPeer.FieldSeparator + FormatTime(LevelTime()), false);
    }

    // A reply: the ping's time and the answering device's time.
    public void OnPeerMessage(string reply)
    {
        IList<string> fields = NetworkPeer.SplitFields(reply);
        float sent, peerTime;
        if (fields.Count < 2 || !TryParseTime(fields[0], out sent) || !TryParseTime(fields[1], out peerTime))
        {
            GameLog.Print(kLogPrefix + "dropped a reply that is not two times: " + NetworkPeer.LogText(reply));
            return;
        }
        float now = LevelTime() + Offset;
        float latency = (now - sent) * 0.5f;
        if (latency < kMaxLatencySeconds)
        {
            AddSample(latency);
            // Measured against the current offset, so the offset becomes the peer's time minus
            // the local level time at the reply's arrival.
            Offset += peerTime - now;
            return;
        }
        GameLog.Print(kLogPrefix + "a round trip took " + FormatTime(latency * 2f) + " s; pinging again");
        SendPing();
    }

    // Adds a latency sample; beyond the kept count, drops the samples more than one deviation
    // from the median, then the largest, and takes the mean of the rest as the latency.
    public void AddSample(float latency)
    {
        m_Samples.Add(latency);
        if (m_Samples.Count > KeptSamples)
        {
            m_Samples.Sort();
            float median = m_Samples[(int)Math.Floor(m_Samples.Count * 0.5)];
            float squares = 0f;
            foreach (float sample in m_Samples)
                squares += (sample - median) * (sample - median);
            float deviation = (float)Math.Sqrt(squares / m_Samples.Count);
            m_Samples.RemoveAll(sample => sample < median - deviation || sample > median + deviation);
            while (m_Samples.Count > KeptSamples)
                m_Samples.RemoveAt(m_Samples.Count - 1);
        }
        float sum = 0f;
        foreach (float sample in m_Samples)
            sum += sample;
        Latency = m_Samples.Count > 0 ? sum / m_Samples.Count : 0f;
    }

    // A time as the peers write it: the float's general format in the invariant culture.
    public static string FormatTime(float seconds)
    {
        return seconds.ToString(CultureInfo.InvariantCulture);
    }

    // Seconds since the current level was loaded.
    protected virtual float LevelTime()
    {
        return Time.timeSinceLevelLoad;
    }

    // The name of the object carrying this component; the peer's clock carries the same one.
    protected virtual string PeerObjectName
    {
        get { return name; }
    }

    static bool TryParseTime(string text, out float seconds)
    {
        return float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out seconds) &&
               !float.IsNaN(seconds) && !float.IsInfinity(seconds);
    }
}
