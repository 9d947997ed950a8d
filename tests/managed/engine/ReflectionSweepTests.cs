// Tests of the engine API through reflection, as a script that enumerates it reaches it: every
// public property read and every parameterless static method called must answer with a value or
// an exception, never take the runtime down; the members with struct results give through
// reflection what a direct call gives.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Runtime.Serialization;
using NUnit.Framework;
using OrvikEngine;
using Random = OrvikEngine.Random;

namespace OrvikEngineTests
{
    [TestFixture]
    public class ReflectionSweepTests
    {
        // Members the sweep leaves alone, each for what it would do to the test process.
        static readonly Dictionary<string, string> SweepSkips = new Dictionary<string, string> {
            { "Application.Quit", "ends the process" },
            { "PlayerPrefs.DeleteAll", "erases the user's preferences when run outside a scratch home" },
            { "Caching.CleanCache", "erases the user's download cache when run outside a scratch home" },
            { "iPhoneSettings.StartLocationServiceUpdates", "leaves the location service starting for later tests" },
        };

        const BindingFlags PublicStatic = BindingFlags.Public | BindingFlags.Static | BindingFlags.DeclaredOnly;
        const BindingFlags PublicInstance = BindingFlags.Public | BindingFlags.Instance;

        static Assembly Engine
        {
            get { return typeof(Vector3).Assembly; }
        }

        // Runs one member; an exception is an answer. A static member has no object that could be
        // null, so a null-reference exception there is the runtime losing the result.
        static void Answer(string member, bool isStatic, Func<object> call, List<string> faults)
        {
            try
            {
                call();
            }
            catch (TargetInvocationException raised)
            {
                if (isStatic && raised.InnerException is NullReferenceException)
                    faults.Add(member + ": " + raised.InnerException.GetType().Name);
            }
        }

        // Instances to read instance properties on: a default of every public struct, a wrapper of
        // every engine-object class with no engine object behind it (there is no level to make
        // real ones in), and an object of every other public class that has a public
        // parameterless constructor.
        static object MakeInstance(Type type)
        {
            if (type.IsValueType)
                return Activator.CreateInstance(type);
            if (type.IsAbstract)
                return null;
            if (typeof(OrvikEngine.Object).IsAssignableFrom(type))
                return FormatterServices.GetUninitializedObject(type);
            if (type.GetConstructor(Type.EmptyTypes) == null)
                return null;
            try
            {
                return Activator.CreateInstance(type);
            }
            catch (TargetInvocationException)
            {
                return null;
            }
        }

        // Reads every readable, unindexed property of the type that the flags select, on the
        // instance (null for the static ones).
        static void ReadProperties(Type type, BindingFlags flags, object instance, List<string> faults)
        {
            foreach (PropertyInfo property in type.GetProperties(flags))
            {
                PropertyInfo read = property;
                if (read.GetGetMethod() != null && read.GetIndexParameters().Length == 0)
                    Answer(type.Name + "." + read.Name, instance == null,
                           delegate { return read.GetValue(instance, null); }, faults);
            }
        }

        static List<string> Sweep()
        {
            List<string> faults = new List<string>();
            foreach (Type type in Engine.GetExportedTypes())
            {
                if (type.ContainsGenericParameters)
                    continue;
                ReadProperties(type, PublicStatic, null, faults);
                foreach (MethodInfo method in type.GetMethods(PublicStatic))
                {
                    MethodInfo call = method;
                    string name = type.Name + "." + call.Name;
                    if (call.IsSpecialName || call.ContainsGenericParameters || call.GetParameters().Length != 0
                        || SweepSkips.ContainsKey(name))
                        continue;
                    Answer(name, true, delegate { return call.Invoke(null, null); }, faults);
                }
                object instance = MakeInstance(type);
                if (instance != null)
                    ReadProperties(type, PublicInstance, instance, faults);
            }
            return faults;
        }

        [Test]
        public void EveryPublicPropertyAndParameterlessStaticAnswersThroughReflection()
        {
            // OrvikLogWriter.Init takes the console over.
            TextWriter console = Console.Out;
            try
            {
                // Lost results broke the runtime only after some hundred calls: sweep more than once.
                for (int round = 0; round < 3; ++round)
                    Assert.IsEmpty(Sweep(), "round " + round);
            }
            finally
            {
                Console.SetOut(console);
            }
        }

        // A struct of up to 16 bytes returned by value comes back in registers, which the runtime's
        // reflection invoke mishandles (wrong values, then a crash): such results go out through an
        // out parameter, private calls included.
        [Test]
        public void NoInternalCallReturnsASmallStructByValue()
        {
            List<string> byValue = new List<string>();
            const BindingFlags all = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static
                | BindingFlags.Instance | BindingFlags.DeclaredOnly;
            foreach (Type type in Engine.GetTypes())
                foreach (MethodInfo method in type.GetMethods(all))
                {
                    Type result = method.ReturnType;
                    bool call = (method.GetMethodImplementationFlags() & MethodImplAttributes.InternalCall) != 0;
                    if (call && result.IsValueType && !result.IsPrimitive && !result.IsEnum && result != typeof(void)
                        && result != typeof(IntPtr) && Marshal.SizeOf(result) <= 16)
                        byValue.Add(type.Name + "." + method.Name);
                }
            Assert.IsEmpty(byValue);
        }

        static object Read(Type type, string property)
        {
            return type.GetProperty(property, PublicStatic).GetValue(null, null);
        }

        static object Call(Type type, string method, params object[] arguments)
        {
            return type.GetMethod(method, PublicStatic).Invoke(null, arguments);
        }

        [Test]
        public void StructResultsThroughReflectionEqualDirectCalls()
        {
            Assert.AreEqual(Input.mousePosition, Read(typeof(Input), "mousePosition"));
            Assert.AreEqual(Input.acceleration, Read(typeof(Input), "acceleration"));
            Assert.AreEqual(iPhoneInput.acceleration, Read(typeof(iPhoneInput), "acceleration"));
            Assert.AreEqual(iPhoneKeyboard.area, Read(typeof(iPhoneKeyboard), "area"));
            Assert.AreEqual(new Vector3(0, 0, 0), Call(typeof(Input), "GetPosition", 0));
            Assert.AreEqual(new Quaternion(0, 0, 0, 0), Call(typeof(Input), "GetRotation", 0));
            Vector3 axis = new Vector3(1, 2, 3);
            Assert.AreEqual(Quaternion.AngleAxis(30, axis), Call(typeof(Quaternion), "AngleAxis", 30f, axis));
            foreach (Type type in new[] { typeof(Input), typeof(iPhoneInput) })
            {
                TargetInvocationException raised = Assert.Throws<TargetInvocationException>(
                    delegate { Call(type, "GetAccelerationEvent", -1); });
                Assert.IsInstanceOf<OrvikException>(raised.InnerException, type.Name);
                Assert.AreEqual("Index out of bounds.", raised.InnerException.Message);
            }

            Random.seed = 7;
            object[] direct = { Random.rotation, Random.onUnitSphere, Random.insideUnitSphere };
            Random.seed = 7;
            object[] reflected = { Read(typeof(Random), "rotation"), Read(typeof(Random), "onUnitSphere"),
                                   Read(typeof(Random), "insideUnitSphere") };
            Assert.AreEqual(direct, reflected);
        }
    }
}
