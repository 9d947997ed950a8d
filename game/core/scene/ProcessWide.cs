// One object for the whole run, made by its maker on first use. A test may put its own in
// place; after null the next use makes a fresh one. Main thread only.
using System;

public sealed class ProcessWide<T> where T : class
{
    readonly Func<T> m_Make;
    T m_Current;

    public ProcessWide(Func<T> make)
    {
        m_Make = make;
    }

    public T Current
    {
        get
        {
            if (m_Current == null)
                m_Current = m_Make();
            return m_Current;
        }
        set { m_Current = value; }
    }
}
