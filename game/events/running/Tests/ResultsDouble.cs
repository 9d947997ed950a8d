// The discipline's results as the flow sees them, recording each submitted run.
using System.Collections.Generic;
using Common.InGame;

namespace RunningEventTests
{
    public class ResultsDouble : IEventResults
    {
        public readonly List<string> Runs = new List<string>();

        public void SubmitAttempt(int attemptNumber, ValueSuccessAttempt attempt, CurrentPlayerEnum player) { }
        public void SubmitRun(float time, CurrentPlayerEnum player) { Runs.Add(player + " " + time); }
        public string TargetText(CurrentPlayerEnum player) { return ""; }
        public Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>> AttemptTables { get; set; }
        public Dictionary<CurrentPlayerEnum, float> RunTimes { get; set; }
        public float BestValidAttempt(CurrentPlayerEnum player) { return 0.0f; }
        public int EventPointsOne { get; set; }
        public int EventPointsTwo { get; set; }
    }
}
