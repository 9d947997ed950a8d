// What the other player's messages are addressed to: prints each text. The session ends once the
// reliable "done" and the last unreliable text have both come; a match ends at "done".
using OrvikEngine;

public class PeerReceiver : MonoBehaviour
{
    bool m_Done;
    bool m_LastUnreliable;

    void OnMessage(string text)
    {
        PeerProbe.Print(text == null ? "received null" : text == "" ? "received an empty text" : "received " + text);
        m_Done |= text == "done";
        m_LastUnreliable |= text == "u100";
        if (m_Done && (m_LastUnreliable || PeerProbe.InMatch))
        {
            m_Done = false;
            PeerProbe.OnDone();
        }
    }

    void Steal(string text)
    {
        PeerProbe.Print("stolen " + text);
    }
}
