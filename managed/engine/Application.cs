// The running application.

namespace OrvikEngine
{
    public sealed class Application
    {
        // Forwards an engine log entry to the scripts' log callback; none is installed yet.
        static void CallLogCallback(string logString, string stackTrace, LogType type)
        {
        }
    }
}
