// Prints "<frame> <tag>" for each update and each resumption of its coroutines.
using System;
using System.Collections;
using OrvikEngine;

public class YieldTable : MonoBehaviour
{
    static void Print(string tag) { Console.WriteLine(Time.frameCount + " " + tag); }

    IEnumerator Start()
    {
        Print("start");
        yield return null;
        Print("null");
        yield return new WaitForSeconds(0.05f);
        Print("seconds");
        yield return new WaitForFixedUpdate();
        Print("fixed");
        yield return new WaitForEndOfFrame();
        Print("end");
        yield return StartCoroutine(Inner());
        Print("after inner");
    }

    IEnumerator Inner()
    {
        Print("inner");
        yield return null;
        Print("inner resumed");
    }

    void FixedUpdate() { Print("F"); }
    void Update() { Print("U"); }
    void LateUpdate() { Print("L"); }
    void OnApplicationQuit() { Print("quit"); }
}
