// Logs every call the engine makes, one line each.
using System;
using OrvikEngine;

namespace Sample
{
    public class Logger : MonoBehaviour
    {
        void Awake() { Console.WriteLine("Logger.Awake"); }
        void OnEnable() { Console.WriteLine("Logger.OnEnable"); }
        void Start() { Console.WriteLine("Logger.Start"); }
        void FixedUpdate() { Console.WriteLine("Logger.FixedUpdate"); }
        void Update() { Console.WriteLine("Logger.Update"); }
        void LateUpdate() { Console.WriteLine("Logger.LateUpdate"); }
    }

    // Without OnEnable: its Awake waits for the first pass of the delayed calls.
    public class QuietLogger : MonoBehaviour
    {
        void Awake() { Console.WriteLine("QuietLogger.Awake"); }
        void Start() { Console.WriteLine("QuietLogger.Start"); }
    }
}
