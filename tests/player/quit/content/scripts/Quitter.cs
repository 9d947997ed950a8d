// Quits at the moment ORVIK_TEST_QUIT_AT names ("Awake", "Start", "Update1", "Update3") and
// prints each call, so that a test sees nothing runs after the quit and the quit is sent once.
using System;
using OrvikEngine;

public class Quitter : MonoBehaviour
{
    int m_Updates;

    void Step(string name)
    {
        Console.WriteLine("Quitter." + name);
        if (Environment.GetEnvironmentVariable("ORVIK_TEST_QUIT_AT") == name)
        {
            Console.WriteLine("quitting in " + name);
            Application.Quit();
        }
    }

    void Awake() { Step("Awake"); }
    void Start() { Step("Start"); }
    void Update() { Step("Update" + (++m_Updates)); }
    void OnApplicationQuit() { Console.WriteLine("Quitter.OnApplicationQuit"); }
}
