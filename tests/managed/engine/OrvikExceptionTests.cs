// Tests of the engine's exception classes: their messages, inner exceptions and result code.
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class OrvikExceptionTests
    {
        const int kResultCode = unchecked((int)0x80004003);

        static readonly Type[] kTypes = {
            typeof(OrvikException), typeof(DestroyedObjectException), typeof(ComponentNotFoundException),
            typeof(UnsetReferenceException),
        };

        [Test]
        public void EveryConstructorGivesTheEngineResultCode()
        {
            foreach (Type type in kTypes)
            {
                Exception plain = (Exception)Activator.CreateInstance(type);
                Exception withMessage = (Exception)Activator.CreateInstance(type, "broken");
                Exception inner = new InvalidOperationException("cause");
                Exception withInner = (Exception)Activator.CreateInstance(type, "wrapped", inner);

                Assert.IsInstanceOf<SystemException>(plain, type.Name);
                Assert.AreEqual(kResultCode, plain.HResult, type.Name);
                Assert.AreEqual(new OrvikException().Message, plain.Message, type.Name);
                Assert.IsNotEmpty(plain.Message, type.Name);
                Assert.AreEqual(kResultCode, withMessage.HResult, type.Name);
                Assert.AreEqual("broken", withMessage.Message, type.Name);
                Assert.AreEqual(kResultCode, withInner.HResult, type.Name);
                Assert.AreSame(inner, withInner.InnerException, type.Name);
            }
        }

        [Test]
        public void SerializationKeepsMessageAndResultCode()
        {
            foreach (Type type in kTypes)
            {
                Exception original = (Exception)Activator.CreateInstance(type, "saved");
                BinaryFormatter formatter = new BinaryFormatter();
                MemoryStream stream = new MemoryStream();
                formatter.Serialize(stream, original);
                stream.Position = 0;
                Exception copy = (Exception)formatter.Deserialize(stream);
                Assert.AreEqual(type, copy.GetType());
                Assert.AreEqual("saved", copy.Message, type.Name);
                Assert.AreEqual(kResultCode, copy.HResult, type.Name);
            }
        }
    }
}
