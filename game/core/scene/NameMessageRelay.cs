// Passes an engine message on by the name of the object it concerns: an object named after one
// of four relay names sends that name's message up the own object's hierarchy. At most one
// message goes out. Main thread only.
using OrvikEngine;

public class NameMessageRelay : MonoBehaviour
{
    // The engine message this behaviour receives, with the object as argument.
    public const string RelayMessageName = "OnRelayByName";

    static readonly string[] s_ObjectNames = { "StepMarker", "TakeOffMarker", "LandingMarker", "FinishMarker" };
    static readonly string[] s_MessageNames = { "OnStep", "OnTakeOff", "OnLanding", "OnFinish" };

    public void OnRelayByName(Object other)
    {
        if (other == null)
            return;
        string message = MessageFor(other.name);
        if (message != null)
            SendUpwards(message);
    }

    // The message relayed for an object of that name, or null.
    public static string MessageFor(string objectName)
    {
        for (int k = 0; k < s_ObjectNames.Length; ++k)
        {
            if (objectName == s_ObjectNames[k])
                return s_MessageNames[k];
        }
        return null;
    }

    protected virtual void SendUpwards(string message)
    {
        SendMessageUpwards(message);
    }
}
