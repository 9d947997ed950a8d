// Passes a trigger contact on by the name of the object it concerns: a collider entering an
// object named after one of four relay names sends that name's message up the own object's
// hierarchy. At most one message goes out. Main thread only.
using OrvikEngine;

public class NameMessageRelay : MonoBehaviour
{
    // The engine message this behaviour receives: the trigger-enter message.
    public const string RelayMessageName = "OnTriggerEnter";

    // Pair 1 is the running step marker's, pair 2 the high jump's fault volume under the crossbar,
    // pairs 3 and 4 the pole vault's volumes beyond the bar's plane and under the bar.
    static readonly string[] s_ObjectNames = { ContentNames.StepMarker, "BarFault", "BarPassTrigger", "BarContactTrigger" };
    static readonly string[] s_MessageNames = { ContentNames.StepMessage, "MarkBarFault", "OnBarPassed", "OnBarContact" };

    public void OnTriggerEnter(Collider other)
    {
        Relay(other != null ? other.gameObject : null);
    }

    // Sends the message of the object's name, if it has one.
    public void Relay(Object other)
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
