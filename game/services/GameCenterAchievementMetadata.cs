// The description of one achievement, read from the game service's JSON list of descriptions.
using System.Collections;
using System.Collections.Generic;
using System.Globalization;

public class GameCenterAchievementMetadata
{
    public string identifier;
    public string achievedDescription;
    public string unachievedDescription;
    public bool hidden;
    public int maximumPoints;
    public string title;

    public GameCenterAchievementMetadata(Hashtable json)
    {
        identifier = GameCenterRecordFields.Text(json, "identifier");
        achievedDescription = GameCenterRecordFields.Text(json, "achievedDescription");
        unachievedDescription = GameCenterRecordFields.Text(json, "unachievedDescription");
        hidden = GameCenterRecordFields.Bool(json, "hidden");
        maximumPoints = GameCenterRecordFields.Int(json, "maximumPoints");
        title = GameCenterRecordFields.Text(json, "title");
    }

    public static List<GameCenterAchievementMetadata> fromJSON(string json)
    {
        return GameCenterRecordFields.ReadList(json, "achievement description", fields => new GameCenterAchievementMetadata(fields));
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture,
                             "achievement description {0}: title {1}, achieved \"{2}\", unachieved \"{3}\", hidden {4}, {5} points",
                             identifier, title, achievedDescription, unachievedDescription, hidden, maximumPoints);
    }
}
