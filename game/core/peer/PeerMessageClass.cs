// Who handles a peer-link message on its channel: the game core's flow or the discipline's own
// athlete state machine. Sent as the member name.
public enum PeerMessageClass
{
    Flow = 0,
    Athlete = 1,
}
