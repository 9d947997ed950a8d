// The text-message link to the other device in two-device play. One line per message: the
// channel's member name, the field separator, the message class's member name, the separator
// and the body. Received lines are handed to the channel's event without the channel field.
// The component lives on an object that survives scene loads; the peer's must carry the same
// name. A line that names no channel, or a handler that fails on one, costs one log line and
// that message only. Main thread only (messages arrive through the engine's message queue).
using System;
using System.Collections.Generic;
using System.Text;
using OrvikEngine;

public class NetworkPeer : MonoBehaviour
{
    // Also separates the fields of the clock's replies and the competition's saved event list.
    public const string FieldSeparator = SaveGame.FieldSeparator;
    // The method the peer's game service calls with each line (OnPeerMessage).
    public const string PeerReceiveMethod = "OnPeerMessage";
    const string kLogPrefix = "Peer link: ";
    const int kLoggedTextLength = 80;

    bool m_SessionSubscribed;

    public event Action PeerConnected;
    public event Action PeerDisconnected;
    public event Action<string> LobbyMessage;
    public event Action<string> DiscusMessage;
    public event Action<string> FifteenHundredMessage;
    public event Action<string> HighjumpMessage;
    public event Action<string> HundredMetresMessage;
    public event Action<string> HurdlesMessage;
    public event Action<string> JavelinMessage;
    public event Action<string> LongjumpMessage;
    public event Action<string> PolevaultMessage;
    public event Action<string> ShotputMessage;
    public event Action<string> FourHundredMessage;

    public void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    // Subscribes once to the session's notices, for the component's whole life: a second enable
    // must not raise every notice twice.
    public void OnEnable()
    {
        if (m_SessionSubscribed)
            return;
        m_SessionSubscribed = true;
        PeerSession.Current.PeerConnected += OnSessionPeerConnected;
        PeerSession.Current.PeerDisconnected += OnSessionPeerDisconnected;
    }

    public void SendReliable(PeerChannel channel, PeerMessageClass messageClass, string body)
    {
        PeerSession.Current.SendMessage(PeerObjectName, PeerReceiveMethod, BuildMessage(channel, messageClass, body), true);
    }

    // For per-frame state: may be lost or arrive out of order.
    public void SendUnreliable(PeerChannel channel, PeerMessageClass messageClass, string body)
    {
        PeerSession.Current.SendMessage(PeerObjectName, PeerReceiveMethod, BuildMessage(channel, messageClass, body), false);
    }

    public static string BuildMessage(PeerChannel channel, PeerMessageClass messageClass, string body)
    {
        return channel + FieldSeparator + messageClass + FieldSeparator + body;
    }

    public void OnPeerMessage(string text)
    {
        List<string> fields = SplitFields(text);
        PeerChannel channel;
        if (fields.Count == 0 || !TryParseName(fields[0], out channel))
        {
            GameLog.Print(kLogPrefix + "dropped a message that names no channel: " + LogText(text));
            return;
        }
        // Every occurrence goes, also inside the body: both devices run the same program, and
        // bodies never quote a channel followed by the separator.
        string payload = text.Replace(channel + FieldSeparator, "");
        Action<string> handler = HandlerFor(channel);
        if (handler == null)
            return;
        // Each subscriber gets the message even when an earlier one fails on it.
        foreach (Delegate subscriber in handler.GetInvocationList())
        {
            try
            {
                ((Action<string>)subscriber)(payload);
            }
            catch (Exception error)
            {
                GameLog.Print(kLogPrefix + "dropped a message on " + channel + " (" + error.Message + "): " +
                              LogText(text));
            }
        }
    }

    // The fields of a message or payload; empty fields are dropped. Never null.
    public static List<string> SplitFields(string text)
    {
        List<string> fields = new List<string>();
        if (text == null)
            return fields;
        foreach (string field in text.Split(new[] { FieldSeparator }, StringSplitOptions.RemoveEmptyEntries))
            fields.Add(field);
        return fields;
    }

    // Parses an exact, case-sensitive member name. Numbers, padded or combined names, which the
    // runtime's parser would take, are refused: a peer sends names only.
    public static bool TryParseName<T>(string text, out T value) where T : struct
    {
        value = default(T);
        if (text == null || !Enum.IsDefined(typeof(T), text))
            return false;
        value = (T)Enum.Parse(typeof(T), text);
        return true;
    }

    // A received text as it may appear in a log line: shortened, control characters shown as '?'.
    public static string LogText(string text)
    {
        if (text == null)
            return "(none)";
        StringBuilder shown = new StringBuilder("\"");
        for (int i = 0; i < text.Length && i < kLoggedTextLength; ++i)
            shown.Append(char.IsControl(text[i]) ? '?' : text[i]);
        shown.Append(text.Length > kLoggedTextLength ? "\"..." : "\"");
        return shown.ToString();
    }

    // The name of the object carrying this component; the peer's carries the same one.
    protected virtual string PeerObjectName
    {
        get { return name; }
    }

    Action<string> HandlerFor(PeerChannel channel)
    {
        switch (channel)
        {
        case PeerChannel.Highjump: return HighjumpMessage;
        case PeerChannel.Discus: return DiscusMessage;
        case PeerChannel.Longjump: return LongjumpMessage;
        case PeerChannel.HundredMetres: return HundredMetresMessage;
        case PeerChannel.Javelin: return JavelinMessage;
        case PeerChannel.FifteenHundred: return FifteenHundredMessage;
        case PeerChannel.Shotput: return ShotputMessage;
        case PeerChannel.FourHundred: return FourHundredMessage;
        case PeerChannel.Hurdles: return HurdlesMessage;
        case PeerChannel.Polevault: return PolevaultMessage;
        case PeerChannel.Lobby: return LobbyMessage;
        }
        return null;
    }

    void OnSessionPeerConnected(string peerId)
    {
        Action handler = PeerConnected;
        if (handler != null)
            handler();
    }

    void OnSessionPeerDisconnected(string peerId)
    {
        Action handler = PeerDisconnected;
        if (handler != null)
            handler();
    }
}
