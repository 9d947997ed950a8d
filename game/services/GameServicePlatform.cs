// GameServicePlatform: the platform value the game-service facades decide by, read through one
// replaceable call (the engine's Application.platform unless a test stands in another), and the
// identifier lists the facades pass: joined with "," and split at every ",", empties kept.
//
// Threads: main thread.
using System;
using System.Collections.Generic;
using OrvikEngine;

public static class GameServicePlatform
{
    // The phone platform, where the game service exists; 0 has no peer session either.
    public const int kServicePlatform = 8;
    public const int kNoPeerSessionPlatform = 0;

    static Func<int> s_Read = ReadEngine;

    // The call that gives the platform value; null puts the engine's back.
    public static Func<int> Read
    {
        get { return s_Read; }
        set { s_Read = value ?? ReadEngine; }
    }

    // GameCenterBinding and GameCenterMultiplayerBinding forward only here.
    public static bool IsGameCenter
    {
        get { return s_Read() == kServicePlatform; }
    }

    // GameKitBinding forwards everywhere but the platform without a peer session.
    public static bool IsGameKit
    {
        get { return s_Read() != kNoPeerSessionPlatform; }
    }

    static int ReadEngine()
    {
        return Application.platform;
    }

    // A null list fails (ArgumentNullException) before the client is reached.
    internal static string JoinIdentifiers(List<string> identifiers)
    {
        return string.Join(",", identifiers);
    }

    // "" gives one empty identifier; a null text (the client out of memory) an empty list.
    internal static List<string> SplitIdentifiers(string joined)
    {
        return joined == null ? new List<string>() : new List<string>(joined.Split(','));
    }
}
