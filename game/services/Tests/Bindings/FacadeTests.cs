// The three facades over the real client in this process: every entry point they declare resolves,
// the platform rule (GameCenter's at 8 only, GameKit's everywhere but 0) with the defaults it
// answers elsewhere, and the identifier lists and texts as they cross.
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;
using NUnit.Framework;

namespace GameServiceBindingTests
{
    [TestFixture]
    public class FacadeTests : ServiceFixture
    {
        static readonly Type[] kFacades = {typeof(GameCenterBinding), typeof(GameCenterMultiplayerBinding), typeof(GameKitBinding)};

        [Test]
        public void EveryEntryPointResolvesInTheRunningExecutable()
        {
            var names = new List<string>();
            foreach (Type facade in kFacades)
            {
                foreach (MethodInfo method in facade.GetMethods(BindingFlags.Static | BindingFlags.NonPublic))
                {
                    if (method.GetCustomAttributes(typeof(DllImportAttribute), false).Length == 0)
                        continue;
                    // Binds the entry point without calling it; a missing one throws.
                    Marshal.Prelink(method);
                    names.Add(method.Name);
                }
            }
            Assert.AreEqual(58, names.Count, string.Join(", ", names.ToArray()));
            CollectionAssert.AllItemsAreUnique(names);
        }

        [Test]
        public void OffThePlatformTheFacadesAnswerTheirDefaults()
        {
            foreach (int platform in new[] {0, 7})
                AnswersDefaultsOn(platform);
        }

        void AnswersDefaultsOn(int platform)
        {
            GameServicePlatform.Read = () => platform;
            Assert.IsFalse(GameCenterBinding.isGameCenterAvailable());
            Assert.IsFalse(GameCenterBinding.isPlayerAuthenticated());
            Assert.AreEqual("", GameCenterBinding.playerAlias());
            Assert.AreEqual("", GameCenterBinding.playerIdentifier());
            Assert.IsFalse(GameCenterBinding.isUnderage());
            // Nothing reaches the client: not even the null list fails.
            GameCenterBinding.loadPlayerData(null);
            GameCenterBinding.authenticateLocalPlayer();
            Assert.AreEqual("", GameCenterMultiplayerBinding.sendMessageToAllPeers("o", "m", "p", true));
            Assert.AreEqual("", GameCenterMultiplayerBinding.sendRawMessageToPeers(null, "o", "m", new byte[] {1}, false));
            CollectionAssert.IsEmpty(GameCenterMultiplayerBinding.getAllConnectedPlayerIds());
            Assert.IsFalse(GameCenterMultiplayerBinding.isVOIPAllowed());
            Answer();
            Assert.IsFalse(GameCenterBinding.isPlayerAuthenticated(), "the authentication was never asked for");

            if (platform == 0)
            {
                CollectionAssert.IsEmpty(GameKitBinding.getConnectedPeers());
                Assert.AreEqual("", GameKitBinding.sendMessage("o", "m", "p", true));
                Assert.AreEqual(GKSessionMode.Server, GameKitBinding.currentSessionMode());
                Assert.AreEqual("", GameKitBinding.displayNameForPeer("1"));
                Assert.AreEqual(0f, GameKitBinding.getRemoteParticipantVolume());
            }
            else
            {
                // GameKit forwards at 7: the client answers its empty list, one empty identifier.
                CollectionAssert.AreEqual(new[] {""}, GameKitBinding.getConnectedPeers());
            }
        }

        [Test]
        public void OnThePlatformListsSplitKeepingEmptiesAndNullsFailBeforeTheClient()
        {
            OrvikTestSupport.GameService.Configure("Tester", "", "");
            GameServicePlatform.Read = () => GameServicePlatform.kServicePlatform;
            Assert.IsNull(GameCenterBinding.playerAlias(), "no alias before the player is authenticated");
            Assert.IsNull(GameCenterBinding.playerIdentifier());
            CollectionAssert.AreEqual(new[] {""}, GameCenterMultiplayerBinding.getAllConnectedPlayerIds());
            CollectionAssert.AreEqual(new[] {""}, GameKitBinding.getConnectedPeers());
            Assert.Throws<ArgumentNullException>(() => GameCenterBinding.loadPlayerData(null));
            Assert.Throws<ArgumentNullException>(() => GameKitBinding.sendMessageToPeers(null, "o", "m", "p", true));
            // A send that succeeds answers the empty text, not null.
            Assert.AreEqual("", GameKitBinding.sendMessage("Nobody", "Receive", null, false));
            Assert.IsTrue(GameCenterBinding.isGameCenterAvailable());
            Assert.IsFalse(GameCenterMultiplayerBinding.isVOIPAllowed(), "no capture device or voice codec here");
        }

        [Test]
        public void JoinedListsKeepEveryElementAndSplitListsEveryEmpty()
        {
            Assert.AreEqual("a,,b", GameServicePlatform.JoinIdentifiers(new List<string> {"a", "", "b"}));
            Assert.AreEqual("", GameServicePlatform.JoinIdentifiers(new List<string>()));
            CollectionAssert.AreEqual(new[] {"", "a", ""}, GameServicePlatform.SplitIdentifiers(",a,"));
            CollectionAssert.AreEqual(new[] {""}, GameServicePlatform.SplitIdentifiers(""));
            CollectionAssert.IsEmpty(GameServicePlatform.SplitIdentifiers(null));
        }
    }
}
