// Plays the game-service scenario ORVIK_SERVICE_SCENARIO names, printing what it sees; the level's
// loggers print every event of the managers beside it.
//   resolve  binds every entry point the three facades declare (without calling one), then quits
//   local    authenticates, reports a score, a score beyond 32 bits and an achievement, shows the
//            achievements view (the run's input closes it with a touch), then retrieves the board
//            and quits
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;
using OrvikEngine;

public class ServiceProbe : MonoBehaviour
{
    string m_Scenario;
    bool m_Paused;

    static void Print(string line)
    {
        Console.WriteLine("ServiceProbe: " + line);
    }

    void Start()
    {
        m_Scenario = Environment.GetEnvironmentVariable("ORVIK_SERVICE_SCENARIO") ?? "";
        Print("scenario " + m_Scenario);
        if (m_Scenario == "resolve")
            Resolve();
        else if (m_Scenario == "local")
        {
            GameCenterManager.playerAuthenticated += OnAuthenticated;
            GameCenterManager.scoresLoaded += OnScores;
            GameCenterBinding.authenticateLocalPlayer();
        }
        else
        {
            Print("unknown scenario");
            Application.Quit();
        }
    }

    void OnDestroy()
    {
        GameCenterManager.playerAuthenticated -= OnAuthenticated;
        GameCenterManager.scoresLoaded -= OnScores;
    }

    static void Resolve()
    {
        int resolved = 0;
        foreach (Type facade in new[] {typeof(GameCenterBinding), typeof(GameCenterMultiplayerBinding), typeof(GameKitBinding)})
        {
            foreach (MethodInfo method in facade.GetMethods(BindingFlags.Static | BindingFlags.NonPublic))
            {
                if (method.GetCustomAttributes(typeof(DllImportAttribute), false).Length == 0)
                    continue;
                try
                {
                    Marshal.Prelink(method);
                    ++resolved;
                }
                catch (Exception e)
                {
                    Print("unresolved " + method.Name + ": " + e.GetType().Name);
                }
            }
        }
        Print(resolved + " entry points resolve");
        Application.Quit();
    }

    void OnAuthenticated()
    {
        Print("authenticated as " + GameCenterBinding.playerAlias());
        GameCenterBinding.reportScore(1053, "highjump");
        GameCenterBinding.reportScore(2147483648L, "highjump");
        GameCenterBinding.reportAchievement("highjump_gold", 100f);
        GameCenterBinding.showAchievements();
    }

    void OnApplicationPause(bool paused)
    {
        Print("paused " + paused);
        if (m_Scenario == "local" && m_Paused && !paused)
            GameCenterBinding.retrieveScoresForCategory(false, 2, 1, 10, "highjump");
        m_Paused = paused;
    }

    void OnScores(List<GameCenterScore> scores)
    {
        foreach (GameCenterScore score in scores)
            Print("rank " + score.rank + " value " + score.value + " by " + score.alias);
        Application.Quit();
    }
}
