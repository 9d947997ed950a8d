// A network turn as the lobby sends it: by member name (0: the device that chooses, 1: the one
// that follows).
public enum LobbyTurn
{
    First = 0,
    Second = 1,
}
