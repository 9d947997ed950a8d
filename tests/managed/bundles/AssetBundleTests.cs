// Asset bundles as scripts see them, over the packed test stream heroes.orvik3d (run with
// orvik-managed-tests --data, which provides the downloads): a game object "Hero" with its
// transform under "Characters/Hero" (the main asset), the text assets "Lore" and "Notes" both
// under "Lore", in that order.
using System;
using System.Runtime.CompilerServices;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikTestSupport
{
    // The engine's log entries since the last call, one a line (provided by the test runner).
    public static class EngineLog
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Take();
    }

    // Finished downloads of the packed test streams (provided by the test runner).
    public static class TestDownload
    {
        // The download's bundle; the same download until Forget.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AssetBundle AssetBundle(string stream);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Forget(string stream);
    }
}

namespace OrvikBundleTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class AssetBundleTests
    {
        const string kStream = "heroes.orvik3d";
        AssetBundle bundle;

        [SetUp]
        public void Extract()
        {
            EngineLog.Take();
            bundle = TestDownload.AssetBundle(kStream);
            Assert.IsNotNull(bundle, EngineLog.Take());
        }

        [TearDown]
        public void UnloadAndForget()
        {
            if (bundle != null)
                bundle.Unload(true);
            TestDownload.Forget(kStream);
        }

        [Test]
        public void TheSameDownloadGivesTheSameBundle()
        {
            Assert.AreSame(bundle, TestDownload.AssetBundle(kStream));
        }

        [Test]
        public void NamesAreFoundInAnyLetterCaseAndByType()
        {
            Object hero = bundle.Load("CHARACTERS/Hero");
            Assert.IsInstanceOf<GameObject>(hero);
            Assert.AreEqual("Hero", hero.name);
            Assert.IsInstanceOf<Transform>(bundle.Load("characters/hero", typeof(Transform)));
            Assert.AreEqual("Told by the fire.", ((TextAsset)bundle.Load("Lore", typeof(TextAsset))).text);
            Assert.IsNull(bundle.Load("Lore", typeof(GameObject)));
            Assert.IsNull(bundle.Load("Nobody"));
            Assert.IsTrue(bundle.Contains("LORE"));
            Assert.IsFalse(bundle.Contains("Notes"));
            Assert.AreSame(hero, bundle.mainAsset);
            Assert.Throws<NullReferenceException>(() => bundle.Load("Lore", null));
            Assert.Throws<NullReferenceException>(() => bundle.LoadAll(null));
        }

        [Test]
        public void APrefabOfTheBundleStaysOutOfTheSceneAndItsCloneTakesPart()
        {
            GameObject hero = (GameObject)bundle.Load("Characters/Hero");
            Assert.IsFalse(hero.active);
            GameObject clone = (GameObject)Object.Instantiate(hero);
            Assert.IsTrue(clone.active);
            Assert.AreEqual("Hero(Clone)", clone.name);
            Object.DestroyImmediate(clone);
        }

        [Test]
        public void LoadAllListsTheContainersAssetsOfTheType()
        {
            Object[] texts = bundle.LoadAll(typeof(TextAsset));
            Assert.AreEqual(2, texts.Length);
            Assert.AreEqual("Lore", texts[0].name);
            Assert.AreEqual("Notes", texts[1].name);
            // The game object and its transform, then the texts.
            Assert.AreEqual(4, bundle.LoadAll().Length);
        }

        [Test]
        public void AnUnknownNameOrALoadedAssetIsDoneAtOnce()
        {
            AssetBundleRequest missing = bundle.LoadAsync("Nobody", typeof(Object));
            Assert.IsTrue(missing.isDone);
            Assert.AreEqual(1.0f, missing.progress);
            Assert.IsNull(missing.LoadedAsset);

            Object hero = bundle.Load("Characters/Hero");
            AssetBundleRequest loaded = bundle.LoadAsync("Characters/HERO", typeof(GameObject));
            Assert.IsTrue(loaded.isDone);
            Assert.AreSame(hero, loaded.LoadedAsset);
            // The empty name stands for the main asset, loaded already.
            Assert.IsTrue(bundle.LoadAsync("", typeof(Object)).isDone);
        }

        [Test]
        public void UnloadKeepsLoadedAssetsAndASecondCallRaises()
        {
            TextAsset lore = (TextAsset)bundle.Load("Lore", typeof(TextAsset));
            AssetBundle unloaded = bundle;
            bundle = null;
            unloaded.Unload(false);
            Assert.AreEqual("Told by the fire.", lore.text);
            Assert.Throws<NullReferenceException>(() => unloaded.Unload(false));
            Assert.Throws<NullReferenceException>(() => unloaded.Load("Lore"));
            Assert.AreEqual("", EngineLog.Take());
            Object.DestroyImmediate(lore);

            // The files are free again: the same download makes the bundle afresh.
            bundle = TestDownload.AssetBundle(kStream);
            Assert.IsNotNull(bundle);
            Assert.AreNotSame(unloaded, bundle);
        }
    }
}
