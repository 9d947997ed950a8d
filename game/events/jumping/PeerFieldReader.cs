// Reads a jumping event's peer message fields in order, so that a handler can check every field
// before it applies any: a missing or unreadable field sets Failed and gives a default. Numbers
// are finite and in the invariant culture, booleans and enum values are member names only.
// Main thread only.
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

public sealed class PeerFieldReader
{
    readonly IList<string> m_Fields;
    int m_Next;

    public bool Failed;

    public PeerFieldReader(IList<string> fields, int first)
    {
        m_Fields = fields;
        m_Next = first;
    }

    string Next()
    {
        if (m_Next >= m_Fields.Count)
        {
            Failed = true;
            return null;
        }
        return m_Fields[m_Next++];
    }

    public float Float()
    {
        float value;
        string text = Next();
        if (text == null || !float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out value) ||
            float.IsNaN(value) || float.IsInfinity(value))
        {
            Failed = true;
            return 0.0f;
        }
        return value;
    }

    public int Int(int least, int most)
    {
        int value;
        string text = Next();
        if (text == null || !int.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out value) ||
            value < least || value > most)
        {
            Failed = true;
            return least;
        }
        return value;
    }

    public bool Bool()
    {
        string text = Next();
        if (text == bool.TrueString)
            return true;
        if (text != bool.FalseString)
            Failed = true;
        return false;
    }

    public T Name<T>() where T : struct
    {
        T value;
        if (!NetworkPeer.TryParseName(Next(), out value))
            Failed = true;
        return value;
    }

    public Vector3 Vector()
    {
        float x = Float(), y = Float(), z = Float();
        return new Vector3(x, y, z);
    }
}
