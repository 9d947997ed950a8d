// One entry of a high-score table: points and the text shown with them. Main thread only.
public class HighScoreEntry
{
    public HighScoreEntry(int points, string detail)
    {
        Points = points;
        Detail = detail;
    }

    public int Points { get; set; }
    // A discipline's summary of the attempts, or a competition's programme.
    public string Detail { get; set; }
}
