// The main menu's pages: which one the controller shows is one of these values.
public static class MainMenu
{
    public enum MenuOption
    {
        None = 0,
        Home = 1,
        StartEvent = 2,
        ResumeGame = 3,
        Leaderboards = 4,
        Achievements = 5,
        BestResults = 6,
        HighScores = 7,
        Options = 8,
        Unused = 9,
        AthleteSelect = 10,
        ModeSelect = 11,
        PlayTypeSelect = 12,
        EventSelect = 13,
        CompetitionSetup = 14,
        Credits = 15,
        TwoDeviceSetup = 16,
        PeerPicker = 17,
        Lobby = 18,
        Message = 19,
    }
}
