// The game core's side of its benchmarks, compiled with the game's scripts: behaviours for the
// per-frame pass, and loops that save an event in progress or evaluate the end of an event into
// an in-memory preferences store.
using System.Collections;
using System.Collections.Generic;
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

    public static class GameCoreLoops
    {
        static BenchFlow s_Flow;
        static BenchRecords s_Records;

        // A shared-device shot put with two attempts of player one and one of player two, and
        // full high-score tables, in an in-memory store.
        static void Prepare(GameState state, PlayTypeEnum playType)
        {
            GameLog.Sink = line => { };
            Preferences.Store = new MemoryPreferences();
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

        public static int SaveAndQuit(int count)
        {
            if (s_Flow == null || s_Flow.CurrentState != GameState.AttemptOver)
                Prepare(GameState.AttemptOver, PlayTypeEnum.Competition);
            for (int i = 0; i < count; ++i)
                s_Flow.SaveAndQuit();
            return Preferences.Store.GetInt(SaveGame.ResumePlayerKey);
        }

        // Both players' points, two high-score submissions into full tables.
        public static int EvaluateEventOver(int count)
        {
            if (s_Flow == null || s_Flow.CurrentState != GameState.EventOver)
                Prepare(GameState.EventOver, PlayTypeEnum.SingleEvent);
            for (int i = 0; i < count; ++i)
                s_Records.EvaluateResults(GameState.EventOver);
            return s_Records.EventPointsOne + s_Records.EventPointsTwo;
        }
    }
}
