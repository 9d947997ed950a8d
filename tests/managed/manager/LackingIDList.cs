// The engine assembly built without OrvikEngine.IDList compiles its GUI code against this
// stand-in in the global namespace, which the scripting host never looks up.
using System.Collections;
using System.Collections.Generic;
using OrvikEngine;

public sealed class IDList
{
    internal List<int> focusList = new List<int>();
    internal static Hashtable stateObjects = new Hashtable();
    internal static Hashtable namedControls = new Hashtable();
    internal static string pendingName;

    internal void BeginPass(bool clearFocusList) { }
    internal void SkipTo(int id) { }
    internal int GetNext(int hint, GUIFocusKind focus) { return 0; }
    internal int GetNext(int hint, GUIFocusKind focus, Rect rect) { return 0; }
}
