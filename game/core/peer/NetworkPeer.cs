// The text-message link to the other device in two-device play. One line per message: the
// channel's member name, the field separator, the message class's member name, the separator
// and the body. Received lines are handed to the channel's event without the channel field.
// One component for the run, on an object that survives scene loads (a second removes itself);
// the peer's must carry the same name. A line that names no channel, or a handler that fails on
// one, costs one log line and that message only. Main thread only (messages arrive through the
// engine's message queue).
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
    static readonly string[] s_Separators = { FieldSeparator };

    // The peer of the run; a second one, made when the menu scene loads again, removes itself.
    static NetworkPeer s_Live;

    // The session whose notices this peer listens to, once it does.
    IPeerSession m_Session;
    bool m_Duplicate;
    // Per channel, the handler last seen and its subscribers: a delegate never changes, so the
    // list is made again only after a subscription changed.
    readonly Action<string>[] m_SeenHandlers = new Action<string>[(int)PeerChannel.Lobby + 1];
    readonly Delegate[][] m_Subscribers = new Delegate[(int)PeerChannel.Lobby + 1][];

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

    internal static void ResetForTests()
    {
        s_Live = null;
    }

    // Keeps the first peer across scene loads and lets the session deliver to it. A later one
    // destroys its object (which carries nothing else) and listens to nothing, so that delivery
    // and the listeners meet on the same peer.
    public void Awake()
    {
        if (s_Live != null && !ReferenceEquals(s_Live, this))
        {
            m_Duplicate = true;
            DestroyOwnObject();
            return;
        }
        s_Live = this;
        KeepAcrossLoads();
        PeerSession.Current.AllowReceiver(PeerObjectName, PeerReceiveMethod);
    }

    public void OnDestroy()
    {
        if (ReferenceEquals(s_Live, this))
            s_Live = null;
        // The game service's notices are static and outlive this peer.
        if (m_Session != null)
        {
            m_Session.PeerConnected -= OnSessionPeerConnected;
            m_Session.PeerDisconnected -= OnSessionPeerDisconnected;
            m_Session = null;
        }
    }

    // Subscribes once to the session's notices, for the component's whole life: a second enable
    // must not raise every notice twice.
    public void OnEnable()
    {
        if (m_Session != null || m_Duplicate)
            return;
        m_Session = PeerSession.Current;
        m_Session.PeerConnected += OnSessionPeerConnected;
        m_Session.PeerDisconnected += OnSessionPeerDisconnected;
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

    // Per-frame athlete messages come through here: the channel is read in place, and the payload
    // is the one text made.
    public void OnPeerMessage(string text)
    {
        PeerChannel channel;
        int payloadStart;
        if (!TryReadChannel(text, out channel, out payloadStart))
        {
            GameLog.Print(kLogPrefix + "dropped a message that names no channel: " + LogText(text));
            return;
        }
        // Only the leading channel field goes: a body may quote a channel name and the separator.
        string payload = payloadStart < text.Length ? text.Substring(payloadStart) : string.Empty;
        Action<string> handler = HandlerFor(channel);
        if (handler == null)
            return;
        // Each subscriber gets the message even when an earlier one fails on it.
        foreach (Delegate subscriber in SubscribersOf(channel, handler))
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

    // The channel named by the first non-empty field (empty separators before it are skipped, as
    // the split drops them) and where the text after its separator begins.
    static bool TryReadChannel(string text, out PeerChannel channel, out int payloadStart)
    {
        channel = default(PeerChannel);
        payloadStart = 0;
        if (text == null)
            return false;
        int start = 0;
        while (string.CompareOrdinal(text, start, FieldSeparator, 0, FieldSeparator.Length) == 0)
            start += FieldSeparator.Length;
        int end = text.IndexOf(FieldSeparator, start, StringComparison.Ordinal);
        if (end < 0)
            end = text.Length;
        string[] names = EnumNames<PeerChannel>.Names;
        for (int i = 0; i < names.Length; ++i)
        {
            if (names[i].Length == end - start && string.CompareOrdinal(text, start, names[i], 0, end - start) == 0)
            {
                channel = EnumNames<PeerChannel>.Values[i];
                payloadStart = Math.Min(end + FieldSeparator.Length, text.Length);
                return true;
            }
        }
        return false;
    }

    // The fields of a message or payload; empty fields are dropped. Never null.
    public static IList<string> SplitFields(string text)
    {
        if (text == null)
            return new string[0];
        return text.Split(s_Separators, StringSplitOptions.RemoveEmptyEntries);
    }

    // Parses an exact, case-sensitive member name. Numbers, padded or combined names, which the
    // runtime's parser would take, are refused: a peer sends names only.
    public static bool TryParseName<T>(string text, out T value) where T : struct
    {
        value = default(T);
        return text != null && EnumNames<T>.ByName.TryGetValue(text, out value);
    }

    // An enumeration's member names and values, looked up without the runtime's reflection.
    static class EnumNames<T> where T : struct
    {
        public static readonly string[] Names = Enum.GetNames(typeof(T));
        public static readonly T[] Values = (T[])Enum.GetValues(typeof(T));
        public static readonly Dictionary<string, T> ByName = MakeTable();

        static Dictionary<string, T> MakeTable()
        {
            Dictionary<string, T> table = new Dictionary<string, T>(StringComparer.Ordinal);
            for (int i = 0; i < Names.Length; ++i)
                table[Names[i]] = Values[i];
            return table;
        }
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

    protected virtual void KeepAcrossLoads()
    {
        DontDestroyOnLoad(gameObject);
    }

    protected virtual void DestroyOwnObject()
    {
        Destroy(gameObject);
    }

    Delegate[] SubscribersOf(PeerChannel channel, Action<string> handler)
    {
        int index = (int)channel;
        if (!ReferenceEquals(m_SeenHandlers[index], handler))
        {
            m_SeenHandlers[index] = handler;
            m_Subscribers[index] = handler.GetInvocationList();
        }
        return m_Subscribers[index];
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
