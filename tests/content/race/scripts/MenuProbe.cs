// Test content, standing in for the menu the races return to: says whether the menu was asked to
// open on its message page, and with which text.
using OrvikEngine;

namespace ContentTestScripts
{
    public class MenuProbe : MonoBehaviour
    {
        void Start()
        {
            GameSession session = GameSession.Instance;
            GameLog.Print(session.ShowMenuMessage ? "Menu probe: message " + session.MenuMessage : "Menu probe: no message");
        }
    }
}
