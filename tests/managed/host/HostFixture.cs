// Managed side of the scripting-host tests: targets for the invocation service, bindings that
// raise and unwrap, a class laid out like the engine's wrapper, and class chains for the class-ID
// lookup, and a script thread to run. The C++ tests find everything here by name.
using System;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Threading;

namespace OrvikHostTests
{
    public struct Pair
    {
        public int a;
        public int b;
    }

    public class Base
    {
    }

    public class Derived : Base
    {
    }

    public class Target
    {
        // What the last call received, as text.
        public static string s_Last = "";

        public void TakeInt(int value) { s_Last = "int " + value; }
        public void TakeFloat(float value) { s_Last = "float " + value.ToString(CultureInfo.InvariantCulture); }
        public void TakeBool(bool value) { s_Last = "bool " + value; }
        public void TakeString(string value) { s_Last = "string " + value; }
        public void TakeObject(object value) { s_Last = "object " + value; }
        public void TakeBase(Base value) { s_Last = "Base " + value.GetType().Name; }
        public void TakePair(Pair value) { s_Last = "Pair " + value.a + "," + value.b; }
        public void TakeTwo(int a, int b) { s_Last = "two"; }
        public void TakeNone() { s_Last = "none"; }
        public int Answer() { return 42; }
        public static void StaticTakeInt(int value) { s_Last = "static int " + value; }
        public static void StaticTakeFloat(float value) { s_Last = "static float " + value.ToString(CultureInfo.InvariantCulture); }

        public void Throw()
        {
            Middle();
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        void Middle()
        {
            Inner();
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        void Inner()
        {
            throw new InvalidOperationException("thrown two calls deep"); // throw site
        }

        public void ThrowChain()
        {
            try
            {
                try
                {
                    Inner();
                }
                catch (Exception inner)
                {
                    throw new ArgumentException("middle", inner);
                }
            }
            catch (Exception middle)
            {
                throw new ApplicationException("outer", middle);
            }
        }
    }

    // Implements the interface explicitly only: its methods carry the interface's name in front.
    public class Sequence : System.Collections.IEnumerator
    {
        object System.Collections.IEnumerator.Current
        {
            get { return null; }
        }

        bool System.Collections.IEnumerator.MoveNext()
        {
            return false;
        }

        void System.Collections.IEnumerator.Reset()
        {
        }
    }

    public class ThrowingConstructor
    {
        public ThrowingConstructor()
        {
            throw new NotSupportedException("no default construction");
        }
    }

    public class Counted
    {
        public Counted()
        {
            Target.s_Last = "constructed";
        }
    }

    // Stands in for the engine's reflection helpers, recording what the engine hands them.
    public static class ConversionRecorder
    {
        public static string s_Last = "";

        public static object Record(object target, string name, object argument)
        {
            string targetText = target is Type ? "type " + ((Type)target).Name : target.GetType().Name;
            s_Last = targetText + "|" + name + "|" + argument.GetType().FullName + " " +
                     Convert.ToString(argument, CultureInfo.InvariantCulture);
            return null;
        }
    }

    // Laid out like the engine's wrapper: a reference field first (the runtime puts those first
    // anyway), then the instance ID and the cached native pointer.
    public class FakeWrapper
    {
        public object m_Reference;
        public int m_InstanceID;
        public IntPtr m_CachedPtr;

        public FakeWrapper(int instanceID, long cachedPtr)
        {
            m_InstanceID = instanceID;
            m_CachedPtr = new IntPtr(cachedPtr);
        }
    }

    public class WrongIDWrapper
    {
        public long m_InstanceID;
        public IntPtr m_CachedPtr;
    }

    public class NoPointerWrapper
    {
        public int m_InstanceID;
    }

    public static class Bindings
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Raise(int kind, string message);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RaiseWithLiveObjects(string message);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Throw(int kind);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int UnwrapInstanceID(FakeWrapper self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int UnwrapOrNullInstanceID(FakeWrapper other);

        static string Describe(Exception e)
        {
            return e.GetType().FullName + "|" + e.Message + "|" + e.HResult.ToString("x");
        }

        public static string CallRaise(int kind, string message)
        {
            try
            {
                Raise(kind, message);
                return "returned";
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        public static string CallRaiseWithLiveObjects(string message)
        {
            try
            {
                RaiseWithLiveObjects(message);
                return "returned";
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        public static string CallThrow(int kind)
        {
            try
            {
                return Throw(kind).ToString();
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        public static string CallUnwrap(FakeWrapper self)
        {
            try
            {
                return UnwrapInstanceID(self).ToString();
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        public static string CallUnwrapOrNull(FakeWrapper other)
        {
            try
            {
                return UnwrapOrNullInstanceID(other).ToString();
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }
    }

    public static class ScriptThreads
    {
        static int s_Runs;

        // Starts a script thread and joins it; answers how many such threads have run.
        public static int RunAndJoin()
        {
            Thread worker = new Thread(() => Interlocked.Increment(ref s_Runs));
            worker.Start();
            worker.Join();
            return s_Runs;
        }
    }
}

// Classes named like engine classes, for the class-ID lookup of script classes.
namespace OrvikEngine
{
    public class ScriptableObject
    {
    }

    public class Transform
    {
    }

    public class NotAnEngineClass
    {
    }
}

namespace Game
{
    public class Settings : OrvikEngine.ScriptableObject
    {
    }

    public class Mover : OrvikEngine.Transform
    {
    }

    public class Helper : OrvikEngine.NotAnEngineClass
    {
    }
}
