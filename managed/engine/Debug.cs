// Log entries and debugging aids for scripts. Entries go to the engine log as script log
// entries, warnings or errors, with an optional engine object as their context.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Debug
    {
        const string kNullMessage = "Null";

        public static void DrawLine(Vector3 start, Vector3 end, Color color)
        {
            INTERNAL_CALL_DrawLine(ref start, ref end, ref color);
        }

        public static void DrawLine(Vector3 start, Vector3 end)
        {
            DrawLine(start, end, new Color(1.0f, 1.0f, 1.0f, 1.0f));
        }

        public static void DrawDirection(Vector3 start, Vector3 direction, Color color)
        {
            DrawLine(start, start + direction, color);
        }

        public static void DrawDirection(Vector3 start, Vector3 direction)
        {
            DrawLine(start, start + direction, new Color(1.0f, 1.0f, 1.0f, 1.0f));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Break();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DebugBreak();

        // A null message logs a fixed text.
        public static void ReportMessage(object message)
        {
            Internal_Log(0, message != null ? message.ToString() : kNullMessage, null);
        }

        public static void ReportMessage(object message, Object context)
        {
            Internal_Log(0, message != null ? message.ToString() : kNullMessage, context);
        }

        // A null message raises the null-reference exception and logs nothing.
        public static void ReportError(object message)
        {
            Internal_Log(2, message.ToString(), null);
        }

        public static void ReportError(object message, Object context)
        {
            Internal_Log(2, message.ToString(), context);
        }

        public static void ReportWarning(object message)
        {
            Internal_Log(1, message.ToString(), null);
        }

        public static void ReportWarning(object message, Object context)
        {
            Internal_Log(1, message.ToString(), context);
        }

        // The build settings' debug-build flag.
        public static extern bool isDebugBuild
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Log(int level, string message, Object context);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DrawLine(ref Vector3 start, ref Vector3 end, ref Color color);
    }
}
