// Scene look-ups in the engine's loaded scene. An engine without the look-ups finds nothing
// (after one log line). Interfaces are matched among all behaviours. Main thread only.
using System;
using System.Collections.Generic;
using System.Reflection;

public class EngineSceneQuery : ISceneQuery
{
    readonly MethodInfo m_FindWithTag;
    readonly MethodInfo m_GetComponent;
    readonly MethodInfo m_FindObjectsOfType;

    public EngineSceneQuery()
    {
        m_FindWithTag = EngineCalls.FindStatic("GameObject", "FindWithTag", typeof(string));
        m_GetComponent = EngineCalls.FindInstance("GameObject", "GetComponent", typeof(Type));
        m_FindObjectsOfType = EngineCalls.FindStatic("Object", "FindObjectsOfType", typeof(Type));
    }

    public object FindComponentWithTag(string tag, Type type)
    {
        if (m_FindWithTag == null || m_GetComponent == null)
            return null;
        object holder = m_FindWithTag.Invoke(null, new object[] { tag });
        if (IsNull(holder))
            return null;
        object component = m_GetComponent.Invoke(holder, new object[] { type });
        return IsNull(component) || !type.IsInstanceOfType(component) ? null : component;
    }

    public object[] FindObjectsOfType(Type type)
    {
        if (m_FindObjectsOfType == null)
            return new object[0];
        Type searched = type.IsInterface ? typeof(OrvikEngine.MonoBehaviour) : type;
        object[] found = m_FindObjectsOfType.Invoke(null, new object[] { searched }) as object[];
        if (found == null)
            return new object[0];
        List<object> matching = new List<object>(found.Length);
        foreach (object candidate in found)
        {
            if (!IsNull(candidate) && type.IsInstanceOfType(candidate))
                matching.Add(candidate);
        }
        return matching.ToArray();
    }

    // Engine objects that were destroyed compare equal to null.
    static bool IsNull(object value)
    {
        OrvikEngine.Object engineObject = value as OrvikEngine.Object;
        return value == null || (engineObject != null && !engineObject);
    }
}
