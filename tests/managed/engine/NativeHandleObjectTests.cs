// Tests of the identity of handles to native records: equality by pointer, null and the zero
// pointer alike.
using System;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class NativeHandleObjectTests
    {
        static NativeHandleObject Handle(long pointer)
        {
            NativeHandleObject handle = new NativeHandleObject();
            typeof(NativeHandleObject).GetField("m_Ptr", BindingFlags.Instance | BindingFlags.NonPublic)
                .SetValue(handle, new IntPtr(pointer));
            return handle;
        }

        [Test]
        public void HandlesAreEqualByPointerAndAZeroPointerEqualsNull()
        {
            NativeHandleObject none = null;
            NativeHandleObject zero = Handle(0);
            NativeHandleObject a = Handle(0x1000);
            NativeHandleObject sameAsA = Handle(0x1000);
            NativeHandleObject b = Handle(0x2000);

            Assert.IsTrue(none == null);
            Assert.IsTrue(zero == null && null == zero && zero == none);
            Assert.IsFalse(zero != null);
            Assert.IsTrue(a == sameAsA && a != b && a != null && a != zero);
            Assert.IsTrue(a.Equals(sameAsA) && !a.Equals(b) && !a.Equals("not a handle"));
            Assert.IsTrue(zero.Equals(null) && zero.Equals("not a handle"));
            Assert.AreEqual(a.GetHashCode(), sameAsA.GetHashCode());
        }

        [Test]
        public void TruthIsBeingUnequalToNull()
        {
            Assert.IsTrue(Handle(0x1000));
            Assert.IsFalse(Handle(0));
            Assert.IsFalse((NativeHandleObject)null);
        }
    }
}
