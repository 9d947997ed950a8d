// A discipline's results as the flow, the overlays and the state machines see them.
// Main thread only.
using System.Collections.Generic;
using Common.InGame;

public interface IEventResults
{
    // Attempt numbers start at 1.
    void SubmitAttempt(int attemptNumber, ValueSuccessAttempt attempt, CurrentPlayerEnum player);
    void SubmitRun(float time, CurrentPlayerEnum player);
    string TargetText(CurrentPlayerEnum player);
    Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>> AttemptTables { get; set; }
    Dictionary<CurrentPlayerEnum, float> RunTimes { get; set; }
    float BestValidAttempt(CurrentPlayerEnum player);
    int EventPointsOne { get; set; }
    int EventPointsTwo { get; set; }
}
