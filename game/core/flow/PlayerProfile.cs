// A player's chosen athlete (0 to 4) and name. Main thread only.
public class PlayerProfile
{
    public PlayerProfile(int athleteIndex, string playerName)
    {
        AthleteIndex = athleteIndex;
        PlayerName = playerName;
    }

    public int AthleteIndex { get; set; }
    public string PlayerName { get; set; }
}
