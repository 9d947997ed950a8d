// Tests of the download cache through the script API, over the documents folder of a scratch
// data home: the fresh current cache, the delay's bound and its one error, the index of the caches
// on disk (Temp skipped) and cleaning a named cache. The caches are made before anything asks
// for the index, because the engine scans them once per process.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class CachingTests
    {
        string m_Root;
        int m_FreshExpiry;

        [TestFixtureSetUp]
        public void MakeCaches()
        {
            // Never on a real user's documents: the test runs over a scratch data home.
            if (string.IsNullOrEmpty(Environment.GetEnvironmentVariable("XDG_DATA_HOME")))
                Assert.Ignore("needs XDG_DATA_HOME at a scratch folder");
            m_Root = Path.Combine(Application.persistentDataPath, "Orvik");
            m_FreshExpiry = (int)(DateTime.UtcNow - new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc)).TotalSeconds + 1000;
            MakeEntry("Temp/t@1", 5);
            MakeEntry("Bundles/x@1", 3);
            MakeEntry("Bundles/y@2", 4);
            MakeEntry("Other/z@3", 1);
            File.WriteAllText(Path.Combine(m_Root, "Other/__info"), m_FreshExpiry + "\n1\n0\n");
        }

        void MakeEntry(string relative, int size)
        {
            string folder = Path.Combine(m_Root, relative);
            Directory.CreateDirectory(folder);
            File.WriteAllBytes(Path.Combine(folder, "data"), new byte[size]);
        }

        static Dictionary<string, CacheIndex> Index()
        {
            Dictionary<string, CacheIndex> byName = new Dictionary<string, CacheIndex>();
            foreach (CacheIndex entry in Caching.index)
                byName.Add(entry.name, entry);
            return byName;
        }

        [Test]
        public void CacheIndexIsSixteenBytesOn64Bit()
        {
            Assert.AreEqual(8, IntPtr.Size);
            Assert.AreEqual(16, Marshal.SizeOf(typeof(CacheIndex)));
            Assert.AreEqual(8, (int)Marshal.OffsetOf(typeof(CacheIndex), "bytesUsed"));
            Assert.AreEqual(12, (int)Marshal.OffsetOf(typeof(CacheIndex), "expires"));
        }

        [Test]
        public void TheCurrentCacheIsAlwaysAFreshOne()
        {
            Assert.IsTrue(Caching.ready);
            Assert.AreEqual(12960000, Caching.expirationDelay);
            Assert.AreEqual(0L, Caching.spaceFree);
            Assert.AreEqual(0L, Caching.spaceOccupied);
            Assert.AreEqual(0, Caching.spaceAvailable);
            Assert.AreEqual(0, Caching.spaceUsed);
            Assert.IsFalse(Caching.CleanCache());
            Assert.IsFalse(Caching.IsVersionCached("http://127.0.0.1/a.orvik3d", 1));
            Assert.AreEqual(-1, Caching.GetVersionFromCache("http://127.0.0.1/a.orvik3d"));
            Assert.IsFalse(Caching.DeleteFromCache("http://127.0.0.1/a.orvik3d"));
            Assert.IsTrue(Caching.enabled);
            Caching.enabled = false;
            Assert.IsFalse(Caching.enabled);
            Caching.enabled = true;
            Assert.IsTrue(Caching.enabled);
        }

        [Test]
        public void TheDelaySetterChecksTheBound()
        {
            List<string> errors = new List<string>();
            Application.RegisterLogCallback((message, trace, type) => { if (type == LogType.Error) errors.Add(message); });
            try
            {
                Caching.expirationDelay = 12960001;
                Assert.AreEqual(new[] { "Cache expiration may not be higher then 12960000" }, errors.ToArray());
                errors.Clear();
                Caching.expirationDelay = 12960000;
                Caching.expirationDelay = 60;
                Assert.AreEqual(0, errors.Count);
                Assert.AreEqual(12960000, Caching.expirationDelay, "the fresh cache that took it is gone");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
        }

        [Test]
        public void TheIndexListsTheCachesAndCleaningANamedCacheEmptiesIt()
        {
            CacheIndex[] index = Caching.index;
            Assert.AreEqual(new[] { "Bundles", "Other" }, Array.ConvertAll(index, entry => entry.name));
            Assert.AreEqual(m_FreshExpiry, index[1].expires);
            Assert.IsTrue(Directory.Exists(Path.Combine(m_Root, "Temp/t@1")), "Temp is kept");

            // The caches are sized by their own threads, which tell no one: poll the sizes,
            // bounded by a generous deadline.
            Stopwatch waited = Stopwatch.StartNew();
            while ((Index()["Bundles"].bytesUsed != 7 || Index()["Other"].bytesUsed != 1) && waited.Elapsed.TotalSeconds < 60)
                System.Threading.Thread.Yield();
            Assert.AreEqual(7, Index()["Bundles"].bytesUsed);
            Assert.AreEqual(1, Index()["Other"].bytesUsed);

            Assert.IsFalse(Caching.CleanNamedCache("Missing"));
            Assert.IsTrue(Caching.CleanNamedCache("Bundles"));
            Assert.AreEqual(0, Index()["Bundles"].bytesUsed);
            Assert.IsFalse(Directory.Exists(Path.Combine(m_Root, "Bundles/x@1")));
            Assert.IsFalse(Directory.Exists(Path.Combine(m_Root, "Bundles/y@2")));
            Assert.IsTrue(Directory.Exists(Path.Combine(m_Root, "Other/z@3")));
            Assert.AreEqual(1, Index()["Other"].bytesUsed);
        }
    }
}
