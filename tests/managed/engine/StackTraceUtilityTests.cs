// Tests of the stack-trace text the engine logs for script exceptions: messages of exception
// chains, the rewriting of this runtime's trace lines, and the frame lines of call stacks.
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.CompilerServices;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class StackTraceUtilityTests
    {
        const string kModule = "<0123456789abcdef0123456789abcdef>";

        [TearDown]
        public void ForgetProjectFolder()
        {
            StackTraceUtility.SetProjectFolder("");
        }

        static string Message(Exception exception)
        {
            string message;
            string trace;
            StackTraceUtility.ExtractStringFromExceptionInternal(exception, out message, out trace);
            return message;
        }

        static Exception Caught(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                return e;
            }
            throw new InvalidOperationException("nothing was thrown");
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void ThrowTwoDeep()
        {
            Middle();
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void Middle()
        {
            throw new InvalidOperationException("two deep"); // throw site
        }

        static int LineOf(string marker)
        {
            string[] lines = File.ReadAllLines(new StackFrame(0, true).GetFileName());
            for (int i = 0; i < lines.Length; ++i)
            {
                if (lines[i].Contains(marker) && !lines[i].Contains("LineOf"))
                    return i + 1;
            }
            return -1;
        }

        [Test]
        public void MessageIsTheTypeNameAndTheMessageWhenThereIsOne()
        {
            Assert.AreEqual("InvalidOperationException: broken", Message(new InvalidOperationException("broken")));
            Assert.AreEqual("InvalidOperationException", Message(new InvalidOperationException("")));
            Assert.AreEqual("InvalidOperationException", Message(new InvalidOperationException(" \t\n")));
            Assert.AreEqual("OrvikException:  padded ", Message(new OrvikException(" padded ")));
        }

        [Test]
        public void ChainGivesTheInnermostMessageAndTracesInnermostFirst()
        {
            Exception chain = Caught(() =>
            {
                try
                {
                    try
                    {
                        ThrowTwoDeep();
                    }
                    catch (Exception innermost)
                    {
                        throw new ArgumentException("middle", innermost);
                    }
                }
                catch (Exception middle)
                {
                    throw new ApplicationException("outer", middle);
                }
            });
            string message;
            string trace;
            StackTraceUtility.ExtractStringFromExceptionInternal(chain, out message, out trace);
            Assert.AreEqual("InvalidOperationException: two deep", message);

            int innerFrame = trace.IndexOf("Middle ()", StringComparison.Ordinal);
            int rethrowMiddle = trace.IndexOf("Rethrow as ArgumentException: middle\n", StringComparison.Ordinal);
            int rethrowOuter = trace.IndexOf("Rethrow as ApplicationException: outer\n", StringComparison.Ordinal);
            Assert.That(innerFrame >= 0 && rethrowMiddle > innerFrame && rethrowOuter > rethrowMiddle, trace);
        }

        [Test]
        public void ExtractionRefusesWhatIsNoException()
        {
            string message;
            string trace;
            Assert.Throws<ArgumentException>(() => StackTraceUtility.ExtractStringFromExceptionInternal(null, out message, out trace));
            Assert.Throws<ArgumentException>(() => StackTraceUtility.ExtractStringFromExceptionInternal("text", out message, out trace));
        }

        [Test]
        public void ThrowSitePositionSurvivesPostprocessing()
        {
            Exception exception = Caught(ThrowTwoDeep);
            string message;
            string trace;
            StackTraceUtility.ExtractStringFromExceptionInternal(exception, out message, out trace);
            string processed = StackTraceUtility.PostprocessStacktrace(trace, true);
            string[] lines = processed.Split('\n');
            string file = new StackFrame(0, true).GetFileName();
            Assert.AreEqual("OrvikEngineTests.StackTraceUtilityTests.Middle () (at " + file + ":" + LineOf("// throw site") + ")", lines[0]);
            StringAssert.StartsWith("OrvikEngineTests.StackTraceUtilityTests.ThrowTwoDeep () (at " + file + ":", lines[1]);
        }

        [Test]
        public void PostprocessingRewritesThisRuntimesFrameLines()
        {
            string[,] cases = {
                // input, stripped output
                { null, "" },
                { "  at Game.Player.Update () [0x00002] in /p/Player.cs:6 ", "Game.Player.Update () (at /p/Player.cs:6)\n" },
                { "  at Game.Player.Hit (System.Int32 damage) [0x0000c] in C:\\p\\Player.cs:9 ", "Game.Player.Hit (System.Int32 damage) (at C:/p/Player.cs:9)\n" },
                // An internal call's wrapper frame goes; the script frame that called it stays.
                { "  at (wrapper managed-to-native) OrvikEngine.Transform.INTERNAL_get_position(OrvikEngine.Transform,OrvikEngine.Vector3&)\n  at Game.Player.Update () [0x00002] in /p/Player.cs:6 ",
                  "Game.Player.Update () (at /p/Player.cs:6)\n" },
                // Of a run of engine and class-library frames only the last stays, without position.
                { "  at System.Text.StringBuilder.Append (System.String value) [0x00010] in " + kModule + ":0 \n  at OrvikEngine.Debug.Log (System.Object message) [0x00001] in /engine/Debug.cs:12 \n  at Game.Player.Update () [0x00002] in /p/Player.cs:6 ",
                  "OrvikEngine.Debug.Log (System.Object message)\nGame.Player.Update () (at /p/Player.cs:6)\n" },
                // Below the runtime's reflection invoke lies the engine's invoker: the trace ends.
                { "  at Game.Player.Start () [0x00001] in /p/Player.cs:3 \n  at (wrapper managed-to-native) System.Reflection.RuntimeMethodInfo.InternalInvoke(System.Reflection.RuntimeMethodInfo,object,object[],System.Exception&)\n  at System.Reflection.RuntimeMethodInfo.Invoke (System.Object obj) [0x0007c] in " + kModule + ":0 \nRethrow as TargetInvocationException: x\n  at OrvikEngine.SetupCoroutine.InvokeMember () [0x0001] in /engine/SetupCoroutine.cs:25 ",
                  "Game.Player.Start () (at /p/Player.cs:3)\n" },
                { "  at Game.A.B () [0x00001] in /p/A.cs:3 \n   --- End of inner exception stack trace ---\n  at Game.C.D () [0x00001] in /p/C.cs:4 ",
                  "Game.A.B () (at /p/A.cs:3)\nGame.C.D () (at /p/C.cs:4)\n" },
                // Message lines keep their text; only frame lines are rewritten.
                { "Rethrow as ArgumentException: bad [0x1] in here\n  at Game.C.D () [0x00001] in /p/C.cs:4 ",
                  "Rethrow as ArgumentException: bad [0x1] in here\nGame.C.D () (at /p/C.cs:4)\n" },
                { "[bracketed]\n  at Game.C.D () [0x00001] in /p/C.cs:4 ", "Game.C.D () (at /p/C.cs:4)\n" },
                // A folder named with " in " stays whole.
                { "  at Game.C.D () [0x00001] in /p/work in progress/C.cs:4 ", "Game.C.D () (at /p/work in progress/C.cs:4)\n" },
                { "  at Game.C.D () [0x00001] in " + kModule + ":0 ", "Game.C.D ()\n" },
                { "  at Game.C.D () [0x00001] in <filename unknown>:0 ", "Game.C.D ()\n" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual(cases[i, 1], StackTraceUtility.PostprocessStacktrace(cases[i, 0], true), "case " + i);
        }

        [Test]
        public void WithoutStripEveryFrameStays()
        {
            string trace = "  at System.A.B () [0x00010] in " + kModule + ":0 \n  at System.C.D (System.Int32 x) [0x00001] in " + kModule + ":0 \n  at Game.X.Y () [0x00002] in /p/X.cs:9 \n[kept]";
            Assert.AreEqual("System.A.B ()\nSystem.C.D (System.Int32 x)\nGame.X.Y () (at /p/X.cs:9)\n[kept]\n",
                            StackTraceUtility.PostprocessStacktrace(trace, false));
        }

        [Test]
        public void ProjectFolderIsRemovedFromPaths()
        {
            StackTraceUtility.SetProjectFolder("/home/me/game/");
            Assert.AreEqual("Game.A.B () (at Assets/A.cs:3)\nGame.C.D () (at /elsewhere/C.cs:4)\n",
                            StackTraceUtility.PostprocessStacktrace("  at Game.A.B () [0x1] in /home/me/game/Assets/A.cs:3 \n  at Game.C.D () [0x1] in /elsewhere/C.cs:4", true));
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static string[] CurrentStack(int number, string text, out int line)
        {
            line = new StackFrame(0, true).GetFileLineNumber(); string trace = StackTraceUtility.ExtractStackTrace();
            return trace.Split('\n');
        }

        [Test]
        public void CallStackFramesNameClassMethodAndParametersAndEndInTheirPosition()
        {
            int line;
            string[] frames = CurrentStack(1, "", out line);
            string file = new StackFrame(0, true).GetFileName();
            Assert.AreEqual("OrvikEngineTests.StackTraceUtilityTests:CurrentStack(Int32, String, Int32&) (at " + file + ":" + line + ")", frames[0]);
            StringAssert.StartsWith("OrvikEngineTests.StackTraceUtilityTests:CallStackFramesNameClassMethodAndParametersAndEndInTheirPosition() (at " + file + ":", frames[1]);

            StackTraceUtility.SetProjectFolder(Path.GetDirectoryName(file) + "/");
            frames = CurrentStack(1, "", out line);
            Assert.AreEqual("OrvikEngineTests.StackTraceUtilityTests:CurrentStack(Int32, String, Int32&) (at " + Path.GetFileName(file) + ":" + line + ")", frames[0]);
        }

        [Test]
        public void ExceptionToStringIsMessageThenTrace()
        {
            // The current call stack that follows differs by the caller's frame.
            Exception exception = Caught(ThrowTwoDeep);
            StringAssert.StartsWith("InvalidOperationException: two deep\n" + exception.StackTrace + "\n",
                                    StackTraceUtility.ExceptionToString(exception));
        }

        [Test]
        public void SystemFramesAreTheEnginesAndTheClassLibrarys()
        {
            Assert.IsTrue(StackTraceUtility.IsSystemFrameLine("at OrvikEngine.Debug.Log (System.Object message)"));
            Assert.IsTrue(StackTraceUtility.IsSystemFrameLine("at System.String.Concat ()"));
            Assert.IsTrue(StackTraceUtility.IsSystemFrameLine("at Mono.Runtime.X ()"));
            Assert.IsFalse(StackTraceUtility.IsSystemFrameLine("at OrvikEngineTests.X.Y ()"));
            Assert.IsFalse(StackTraceUtility.IsSystemFrameLine("at Game.Player.Update ()"));
            Assert.IsFalse(StackTraceUtility.IsSystemFrameLine(null));
            Assert.Throws<InvalidCastException>(() => StackTraceUtility.IsSystemFrameLine(42));
        }
    }
}
