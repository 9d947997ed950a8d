// Scene look-ups in the engine's loaded scene. Interfaces are matched among all behaviours; a
// tag the project does not define finds nothing, with a log line. Main thread only.
using System;
using System.Collections.Generic;
using OrvikEngine;
using Object = OrvikEngine.Object;

public class EngineSceneQuery : ISceneQuery
{
    public object FindComponentWithTag(string tag, Type type)
    {
        GameObject holder;
        try
        {
            holder = GameObject.FindWithTag(tag);
        }
        catch (OrvikException error)
        {
            GameLog.Print("Game: cannot look for tag " + tag + ": " + error.Message);
            return null;
        }
        if (holder == null)
            return null;
        Component component = holder.GetComponent(type);
        return component != null && type.IsInstanceOfType(component) ? component : null;
    }

    public object[] FindObjectsOfType(Type type)
    {
        Type searched = type.IsInterface ? typeof(MonoBehaviour) : type;
        Object[] found = Object.FindObjectsOfType(searched);
        if (found == null)
            return new object[0];
        List<object> matching = new List<object>(found.Length);
        foreach (Object candidate in found)
        {
            if (candidate != null && type.IsInstanceOfType(candidate))
                matching.Add(candidate);
        }
        return matching.ToArray();
    }
}
