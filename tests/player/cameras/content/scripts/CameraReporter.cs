// Prints the frame, its camera's name and each camera message it gets, one line each.
using System;
using OrvikEngine;

public class CameraReporter : MonoBehaviour
{
    void OnPreCull() { Report("OnPreCull"); }
    void OnPreRender() { Report("OnPreRender"); }
    void OnPostRender() { Report("OnPostRender"); }

    void Report(string message) { Console.WriteLine(Time.frameCount + " " + gameObject.name + " " + message); }
}
