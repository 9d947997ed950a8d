// Level 1's one behaviour: says which level is loaded when it wakes and when it starts.
using System;
using OrvikEngine;

public class LevelArrival : MonoBehaviour
{
    static string Loaded()
    {
        return "level " + Application.loadedLevel + " " + Application.loadedLevelName;
    }

    void Awake()
    {
        Console.WriteLine("arrival awake: " + Loaded());
    }

    void Start()
    {
        Console.WriteLine("arrival start: " + Loaded());
    }
}
