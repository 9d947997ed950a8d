// The process-wide holder behind the seams and singletons: made once on first use, replaced by
// a test, made afresh after null.
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class ProcessWideTests
    {
        [Test]
        public void MadeOnFirstUseKeptUntilReplaced()
        {
            int made = 0;
            ProcessWide<object> holder = new ProcessWide<object>(() => {
                ++made;
                return new object();
            });
            Assert.AreEqual(0, made, "nothing is made before the first use");
            object first = holder.Current;
            Assert.AreSame(first, holder.Current);
            Assert.AreEqual(1, made);

            object standIn = new object();
            holder.Current = standIn;
            Assert.AreSame(standIn, holder.Current);
            holder.Current = null;
            Assert.AreNotSame(first, holder.Current);
            Assert.AreEqual(2, made);
        }
    }
}
