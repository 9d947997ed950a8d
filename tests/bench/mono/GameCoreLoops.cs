// The game core's side of its benchmarks, compiled with the game's scripts: behaviours for the
// per-frame pass, and loops that save an event in progress or evaluate the end of an event into
// an in-memory preferences store, and an athlete message received from the other device beside a
// bare split of its text.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace GameBench
{
    // A game behaviour with no per-frame work of its own.
    public class IdleGameBehaviour : GameBehaviour
    {
        public override void OnUpdate()
        {
        }
    }

    // A plain behaviour with an empty Update.
    public class PlainBehaviour : MonoBehaviour
    {
        public void Update()
        {
        }
    }

    // Runs no routines: the benchmarks measure the state changes, not the waits.
    public class IdleClock : IGameClock
    {
        public void StartRoutine(MonoBehaviour owner, IEnumerator routine)
        {
        }

        public object WaitSeconds(float seconds)
        {
            return null;
        }

        public object WaitFixedStep()
        {
            return null;
        }
    }

    public class BenchFlow : GameFlowController
    {
        public void SetResults(IEventResults results)
        {
            EventResults = results;
        }

        public override void RequestAdvance()
        {
        }
    }

    // Scores 100 points a metre of the best valid attempt.
    public class BenchRecords : RecordsManager
    {
        public BenchRecords(IGameFlow flow)
        {
            GameFlow = flow;
        }

        public override string TargetText(CurrentPlayerEnum player) { return ""; }
        public override string RecordNameKey { get { return GameConstants.ShotputRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.ShotputRecordValueKey; } }

        public override int PointsForAttempts(CurrentPlayerEnum player)
        {
            return (int)(BestValidAttempt(player) * 100.0f);
        }

        public override string AttemptsText(CurrentPlayerEnum player)
        {
            return "14.5 X 15.25";
        }
    }

    // Counts the changes that reach the store beneath.
    public class CountingStore : IPreferences
    {
        readonly IPreferences m_Store;
        public int Writes;

        public CountingStore(IPreferences store) { m_Store = store; }
        public bool HasKey(string key) { return m_Store.HasKey(key); }
        public void DeleteKey(string key) { ++Writes; m_Store.DeleteKey(key); }
        public int GetInt(string key) { return m_Store.GetInt(key); }
        public float GetFloat(string key) { return m_Store.GetFloat(key); }
        public string GetString(string key) { return m_Store.GetString(key); }
        public void SetInt(string key, int value) { ++Writes; m_Store.SetInt(key, value); }
        public void SetFloat(string key, float value) { ++Writes; m_Store.SetFloat(key, value); }
        public void SetString(string key, string value) { ++Writes; m_Store.SetString(key, value); }
    }

    public static class GameCoreLoops
    {
        static BenchFlow s_Flow;
        static BenchRecords s_Records;
        static CountingStore s_Store;
        static bool s_Durable;
        static int s_Operations;

        // A shared-device shot put with two attempts of player one and one of player two, and
        // full high-score tables, in an in-memory store or the engine's (durable) one.
        static void Prepare(GameState state, PlayTypeEnum playType, bool durable)
        {
            GameLog.Sink = line => { };
            s_Durable = durable;
            s_Store = new CountingStore(durable ? (IPreferences)new PlayerPrefsStore() : new MemoryPreferences());
            Preferences.Store = s_Store;
            GameClock.Current = new IdleClock();
            SceneLoader.Override = name => { };
            GameSession.ResetForTests();
            GameSession session = GameSession.Instance;
            session.GameMode = GameModeEnum.SharedDevice;
            session.PlayType = playType;
            session.CurrentEvent = EventEnum.Shotput;
            session.Programme = new List<EventEnum> { EventEnum.HundredMetres, EventEnum.Longjump, EventEnum.Shotput,
                                                      EventEnum.Highjump, EventEnum.FourHundred };
            session.PlayerOnePoints.AddRange(new[] { 900.0f, 750.0f });
            session.PlayerTwoPoints.AddRange(new[] { 880.0f, 700.0f });
            session.PlayerTwoProfile = new PlayerProfile(2, "Two");
            s_Flow = new BenchFlow();
            s_Records = new BenchRecords(s_Flow);
            s_Flow.SetResults(s_Records);
            s_Records.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt> {
                { 1, new ValueSuccessAttempt(14.5f, true) }, { 2, new ValueSuccessAttempt(15.5f, false) },
            };
            s_Records.AttemptTables[CurrentPlayerEnum.PlayerTwo] = new Dictionary<int, ValueSuccessAttempt> {
                { 1, new ValueSuccessAttempt(13.0f, true) },
            };
            for (int i = 0; i < 10; ++i)
                SaveGame.SubmitHighScore(1000 + i * 100, "earlier", EventEnum.Shotput);
            s_Flow.SetGameState(state);
        }

        // Each returns the store changes of one operation.
        public static int SaveAndQuit(int count)
        {
            return SaveAndQuitLoop(count, false);
        }

        public static int SaveAndQuitDurable(int count)
        {
            return SaveAndQuitLoop(count, true);
        }

        // Both players' points, two high-score submissions into full tables.
        public static int EvaluateEventOver(int count)
        {
            return EvaluateLoop(count, false);
        }

        public static int EvaluateEventOverDurable(int count)
        {
            return EvaluateLoop(count, true);
        }

        // The first save writes everything; later ones find most of it stored: only the marker and
        // one attempt's value, which alternates, change.
        static int SaveAndQuitLoop(int count, bool durable)
        {
            if (s_Flow == null || s_Flow.CurrentState != GameState.AttemptOver || s_Durable != durable)
                Prepare(GameState.AttemptOver, PlayTypeEnum.Competition, durable);
            int writes = 0;
            for (int i = 0; i < count; ++i)
            {
                s_Records.AttemptTables[CurrentPlayerEnum.PlayerOne][2].Value = 15.0f + (++s_Operations & 1);
                s_Store.Writes = 0;
                s_Flow.SaveAndQuit();
                writes = s_Store.Writes;
            }
            return writes;
        }

        // Player one sets a new best every time, so that the whole table moves down: the most
        // writes an evaluation makes.
        static int EvaluateLoop(int count, bool durable)
        {
            if (s_Flow == null || s_Flow.CurrentState != GameState.EventOver || s_Durable != durable)
                Prepare(GameState.EventOver, PlayTypeEnum.SingleEvent, durable);
            int writes = 0;
            for (int i = 0; i < count; ++i)
            {
                s_Records.AttemptTables[CurrentPlayerEnum.PlayerOne][1].Value = 30.0f + ++s_Operations;
                s_Store.Writes = 0;
                s_Records.EvaluateResults(GameState.EventOver);
                writes = s_Store.Writes;
            }
            return writes;
        }

        // One per-frame athlete message of the other device: the athlete state, two values and
        // the sender's time.
        const string kAthleteMessage = "HundredMetres|Athlete|4|0.53|7.25|12.5";
        static readonly string[] s_Separators = { NetworkPeer.FieldSeparator };
        static NetworkPeer s_Peer;
        static AthleteReceiver s_Receiver;

        // The message received end to end: the peer link, the discipline's handler, the
        // interpolation's buffer. Returns the buffered snapshots.
        public static int PeerMessageReceived(int count)
        {
            if (s_Peer == null)
            {
                s_Peer = new NetworkPeer();
                s_Receiver = new AthleteReceiver();
                s_Peer.HundredMetresMessage += s_Receiver.OnMessage;
            }
            for (int i = 0; i < count; ++i)
                s_Peer.OnPeerMessage(kAthleteMessage);
            return s_Receiver.Remote.Count;
        }

        // The anchor: the same text split into its fields. Returns the fields counted.
        public static int PeerMessageBareSplit(int count)
        {
            int fields = 0;
            for (int i = 0; i < count; ++i)
                fields += kAthleteMessage.Split(s_Separators, StringSplitOptions.RemoveEmptyEntries).Length;
            return fields;
        }
    }

    // A discipline's state machine as it receives the other device's athlete: flow messages go to
    // the base, each snapshot into the interpolation.
    public class AthleteReceiver : EventStateMachineBase
    {
        public readonly NetworkInterpolationBase Remote = new NetworkInterpolationBase();

        public override PeerChannel Channel
        {
            get { return PeerChannel.HundredMetres; }
        }

        public void OnMessage(string payload)
        {
            IList<string> fields = NetworkPeer.SplitFields(payload);
            if (HandleFlowMessage(fields) || fields.Count < 5)
                return;
            Remote.AddState(int.Parse(fields[1], CultureInfo.InvariantCulture),
                            float.Parse(fields[2], CultureInfo.InvariantCulture),
                            float.Parse(fields[3], CultureInfo.InvariantCulture),
                            float.Parse(fields[4], CultureInfo.InvariantCulture));
        }
    }
}
