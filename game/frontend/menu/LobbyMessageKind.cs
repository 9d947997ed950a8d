// The two-device lobby's messages; sent as the member name, with their values as member names.
public enum LobbyMessageKind
{
    PlayType = 0,
    EventChoice = 1,
    Programme = 2,
    Athlete = 3,
    AthleteReady = 4,
    Turn = 5,
}
