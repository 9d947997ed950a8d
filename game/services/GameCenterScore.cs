// One leaderboard score, read from the game service's JSON list of scores. The service adds the
// alias and friendship only for players it could load; a score without them fails the list.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;

public class GameCenterScore
{
    public string category;
    public string formattedValue;
    public int value;
    public string playerId;
    public int rank;
    public bool isFriend;
    public string alias;
    public DateTime date;

    public GameCenterScore(Hashtable json)
    {
        category = GameCenterRecordFields.Text(json, "category");
        formattedValue = GameCenterRecordFields.Text(json, "formattedValue");
        value = GameCenterRecordFields.Int(json, "value");
        playerId = GameCenterRecordFields.Text(json, "playerId");
        rank = GameCenterRecordFields.Int(json, "rank");
        isFriend = GameCenterRecordFields.Bool(json, "isFriend");
        alias = GameCenterRecordFields.Text(json, "alias");
        date = GameCenterRecordFields.Date(json, "date");
    }

    public static List<GameCenterScore> fromJSON(string json)
    {
        return GameCenterRecordFields.ReadList(json, "score", fields => new GameCenterScore(fields));
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture, "score in {0}: {1} on {2:yyyy-MM-dd HH:mm:ss} UTC, rank {3}, by {4}",
                             category, formattedValue, date, rank, alias);
    }
}
