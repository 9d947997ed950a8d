// A control named by GUIUtility.NameNextControl: where it lives, so it can take the focus again.

namespace OrvikEngine
{
    internal sealed class NamedControlRecord
    {
        internal int windowId;
        internal int controlId;
        internal int scriptInstanceId;

        internal NamedControlRecord(int controlId)
        {
            this.controlId = controlId;
            windowId = GUI.GetRunningWindowId();
            scriptInstanceId = GUIUtility.runningScriptId;
        }

        // Gives the recorded control the keyboard focus again.
        internal void Restore()
        {
            GUIUtility.keyboardFocusControl = controlId;
            GUI.SetFocusedWindow(windowId);
            GUIUtility.SetKeyboardScriptInstanceID(scriptInstanceId);
        }
    }
}
