// Test content, the first level of the race tests: prints the records saved by earlier runs of
// the chosen race, fills the session from its fields (game mode, play type, the two profiles'
// athletes) and loads the race by its level name. ORVIK_RACE_EVENT and ORVIK_RACE_MODE, when set,
// name the event and the game mode instead of the fields. Over two devices ORVIK_RACE_TURN says
// whether this device acts first ("0", the default) or second ("1"); the race loads once the peer
// session (the player's --peer) has connected, with the level's peer link kept across the load.
// ORVIK_RACE_BENCH ("race" or "presentation") adds the benchmark's probe (RaceBench), ORVIK_RACE_SYNC
// the two-device race's (RaceSyncProbe); ORVIK_RACE_PROBE adds a box of that name driven through a
// hurdle (HurdleProbe).
using System;
using System.Globalization;
using OrvikEngine;

namespace ContentTestScripts
{
    public class RaceStart : MonoBehaviour
    {
        public int gameEvent = (int)EventEnum.HundredMetres;
        public int gameMode = (int)GameModeEnum.SinglePlayer;
        public int playType = (int)PlayTypeEnum.SingleEvent;
        public int athleteOne;
        public int athleteTwo = 2;

        void Start()
        {
            EventEnum race = (EventEnum)gameEvent;
            GameModeEnum mode = (GameModeEnum)gameMode;
            string named = Environment.GetEnvironmentVariable("ORVIK_RACE_EVENT");
            if (!string.IsNullOrEmpty(named))
                race = (EventEnum)Enum.Parse(typeof(EventEnum), named);
            named = Environment.GetEnvironmentVariable("ORVIK_RACE_MODE");
            if (!string.IsNullOrEmpty(named))
                mode = (GameModeEnum)Enum.Parse(typeof(GameModeEnum), named);

            GameLog.Print("Race start: " + Record(race, 0) + ", " + Record(race, 1));
            string bench = Environment.GetEnvironmentVariable("ORVIK_RACE_BENCH");
            if (!string.IsNullOrEmpty(bench))
            {
                RaceBench probe = (RaceBench)new GameObject("RaceBench").AddComponent(typeof(RaceBench));
                probe.phase = bench;
            }
            string knocker = Environment.GetEnvironmentVariable("ORVIK_RACE_PROBE");
            if (!string.IsNullOrEmpty(knocker))
            {
                HurdleProbe box = (HurdleProbe)new GameObject("HurdleProbe").AddComponent(typeof(HurdleProbe));
                box.colliderName = knocker;
            }
            if (!string.IsNullOrEmpty(Environment.GetEnvironmentVariable("ORVIK_RACE_SYNC")))
                new GameObject("RaceSyncProbe").AddComponent(typeof(RaceSyncProbe));
            GameSession session = GameSession.Instance;
            session.GameMode = mode;
            session.PlayType = (PlayTypeEnum)playType;
            session.PlayerOneProfile = new PlayerProfile(athleteOne, "One");
            session.PlayerTwoProfile = new PlayerProfile(athleteTwo, "Two");
            session.CurrentPlayer = CurrentPlayerEnum.PlayerOne;
            session.CurrentEvent = race;
            if (mode != GameModeEnum.TwoDevices)
            {
                Load();
                return;
            }
            session.NetworkTurn = Environment.GetEnvironmentVariable("ORVIK_RACE_TURN") == "1" ? 1 : 0;
            GameKitManager.peerConnected += OnPeerConnected;
            PeerSession.Current.ShowPeerPicker(false);
        }

        void OnPeerConnected(string peer)
        {
            GameKitManager.peerConnected -= OnPeerConnected;
            GameLog.Print("Race start: connected, turn " + GameSession.Instance.NetworkTurn);
            Load();
        }

        // At once, not in the background: unpaced frames would outrun a background load.
        static void Load()
        {
            Application.LoadLevel(GameSession.Instance.SceneNameForEvent(GameSession.Instance.CurrentEvent));
        }

        // The best time and the high-score entry at the index, as saved.
        static string Record(EventEnum race, int entry)
        {
            string best = string.Format(SaveGame.BestResultFormat, race);
            string points = string.Format(SaveGame.HighScorePointsFormat, race, entry);
            string detail = string.Format(SaveGame.HighScoreDetailFormat, race, entry);
            string text = entry == 0
                ? string.Format(CultureInfo.InvariantCulture, "{0} = {1:0.000}, ", best, PlayerPrefs.GetFloat(best))
                : string.Empty;
            return text + points + " = " + PlayerPrefs.GetInt(points) + ", " + detail + " = " + PlayerPrefs.GetString(detail);
        }
    }
}
