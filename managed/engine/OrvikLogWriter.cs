// The managed console's output writer: everything scripts write to the console goes, piece by
// piece and without added line breaks, to the engine console. Installed once when scripting
// starts. A line and its break go as one piece: written apart, another thread's log could land
// between them and break the line in two.
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace OrvikEngine
{
    public sealed class OrvikLogWriter : TextWriter
    {
        public static void Init()
        {
            System.Console.SetOut(new OrvikLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToOrvikLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToOrvikLog(s);
        }

        public override void Write(char[] buffer, int index, int count)
        {
            WriteStringToOrvikLog(new string(buffer, index, count));
        }

        public override void WriteLine(string s)
        {
            WriteStringToOrvikLog(s + NewLine);
        }

        // Prints the text as it is; null prints nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void WriteStringToOrvikLog(string s);
    }
}
