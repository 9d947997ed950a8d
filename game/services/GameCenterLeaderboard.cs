// One leaderboard category: the game service sends all of them as one JSON object from title to
// category identifier.
using System.Collections;
using System.Collections.Generic;

public class GameCenterLeaderboard
{
    public string categoryId;
    public string title;

    public GameCenterLeaderboard(string categoryId, string title)
    {
        this.categoryId = categoryId;
        this.title = title;
    }

    // One record per entry, in the decoded table's order (not the text's).
    public static List<GameCenterLeaderboard> fromJSON(string json)
    {
        Hashtable categories = GameCenterRecordFields.Decode<Hashtable>(json, "leaderboard category", "an object");
        List<GameCenterLeaderboard> leaderboards = new List<GameCenterLeaderboard>();
        foreach (DictionaryEntry entry in categories)
            leaderboards.Add(new GameCenterLeaderboard(entry.Value as string, entry.Key as string));
        return leaderboards;
    }

    public override string ToString()
    {
        return string.Format("leaderboard {0}: category {1}", title, categoryId);
    }
}
