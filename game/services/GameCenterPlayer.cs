// One player as the game service describes it, read from its JSON list of players.
using System.Collections;
using System.Collections.Generic;

public class GameCenterPlayer
{
    public string playerId;
    public string alias;
    public bool isFriend;

    public GameCenterPlayer(Hashtable json)
    {
        playerId = GameCenterRecordFields.Text(json, "playerId");
        alias = GameCenterRecordFields.Text(json, "alias");
        isFriend = GameCenterRecordFields.Bool(json, "isFriend");
    }

    public static List<GameCenterPlayer> fromJSON(string json)
    {
        return GameCenterRecordFields.ReadList(json, "player", fields => new GameCenterPlayer(fields));
    }

    public override string ToString()
    {
        return string.Format("player {0}: alias {1}, friend {2}", playerId, alias, isFriend);
    }
}
