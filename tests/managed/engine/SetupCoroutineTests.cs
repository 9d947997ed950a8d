// Tests of the reflection helpers the engine calls when an argument does not match a script
// method's parameter directly.
using System;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class SetupCoroutineTests
    {
        class Script
        {
            public string m_Last = "";

            void TakeFloat(float value) { m_Last = "float " + value; }
            public string Echo(string text) { return text + "!"; }
            void NoArguments() { m_Last = "none"; }
            void OneArgument(int value) { m_Last = "int " + value; }
            static int s_Count;
            static int Increment(int by) { s_Count += by; return s_Count; }
        }

        [Test]
        public void InvokeMemberConvertsLooselyMatchingArgumentsAndReachesPrivateMethods()
        {
            Script script = new Script();
            SetupCoroutine.InvokeMember(script, "TakeFloat", 3);
            Assert.AreEqual("float 3", script.m_Last);
            Assert.AreEqual("hi!", SetupCoroutine.InvokeMember(script, "Echo", "hi"));
        }

        [Test]
        public void NullArgumentMatchesOnlyAParameterlessMethod()
        {
            Script script = new Script();
            SetupCoroutine.InvokeMember(script, "NoArguments", null);
            Assert.AreEqual("none", script.m_Last);
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeMember(script, "OneArgument", null));
        }

        [Test]
        public void ArgumentThatCannotBeConvertedFindsNoMethod()
        {
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeMember(new Script(), "OneArgument", 1.5f));
        }

        [Test]
        public void InvokeStaticCallsStaticMethodsOfTheClass()
        {
            int first = (int)SetupCoroutine.InvokeStatic(typeof(Script), "Increment", 2);
            Assert.AreEqual(first + 3, (int)SetupCoroutine.InvokeStatic(typeof(Script), "Increment", (short)3));
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeStatic(typeof(Script), "Echo", "x"));
        }
    }
}
