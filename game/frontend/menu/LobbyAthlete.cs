// An athlete index as the lobby sends it: by member name, so that the receiver's strict parser
// refuses anything but the five athletes.
public enum LobbyAthlete
{
    Athlete0 = 0,
    Athlete1 = 1,
    Athlete2 = 2,
    Athlete3 = 3,
    Athlete4 = 4,
}
