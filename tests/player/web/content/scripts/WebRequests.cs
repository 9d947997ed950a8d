// Prints "<frame> <tag>" as it fetches, posts and cancels requests on the test server named by
// ORVIK_TEST_HTTP_URL, then quits.
using System;
using System.Collections;
using System.Text;
using OrvikEngine;

public class WebRequests : MonoBehaviour
{
    static void Print(string tag) { Console.WriteLine(Time.frameCount + " " + tag); }

    IEnumerator Start()
    {
        string server = Environment.GetEnvironmentVariable("ORVIK_TEST_HTTP_URL");
        Print("get " + WWW.GetURL(server + "/text"));

        WWW post = new WWW(server + "/echo", Encoding.UTF8.GetBytes("posted"));
        Print("posting");
        yield return post;
        Print("echo " + post.text + " done " + post.isDone);

        WWW stalled = new WWW(server + "/stall");
        stalled.Dispose();
        Print("error " + stalled.error);
        try
        {
            Print("done " + stalled.isDone);
        }
        catch (NullReferenceException e)
        {
            Print("raised " + e.Message);
        }
        Application.Quit();
    }

    void Update() { Print("U"); }
}
