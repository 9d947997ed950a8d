// The athlete state machine as the flow sees it: the flow messages of the peer protocol.
// Main thread only.
using Common.InGame;

public interface IPeerRelay
{
    // The peer's ready message arrived.
    void OnPeerReady();
    // The peer entered a state (its member name); this device advances once.
    void OnPeerGameState(string stateText);
    void SendGameState(GameState state);
    void SendText(string text);
    void SendReady();
    void SendNotice();
    void SetPeerSessionActive(bool active);
}
