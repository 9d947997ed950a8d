// One achievement's progress for the local player, read from the game service's JSON list.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;

public class GameCenterAchievement
{
    public string identifier;
    public bool hidden;
    public bool completed;
    public float percentComplete;
    public DateTime lastReportedDate;

    public GameCenterAchievement(Hashtable json)
    {
        identifier = GameCenterRecordFields.Text(json, "identifier");
        hidden = GameCenterRecordFields.Bool(json, "hidden");
        completed = GameCenterRecordFields.Bool(json, "completed");
        percentComplete = GameCenterRecordFields.Float(json, "percentComplete");
        lastReportedDate = GameCenterRecordFields.Date(json, "lastReportedDate");
    }

    public static List<GameCenterAchievement> fromJSON(string json)
    {
        return GameCenterRecordFields.ReadList(json, "achievement", fields => new GameCenterAchievement(fields));
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture,
                             "achievement {0}: hidden {1}, completed {2}, {3}% complete, last reported {4:yyyy-MM-dd HH:mm:ss} UTC",
                             identifier, hidden, completed, percentComplete, lastReportedDate);
    }
}
