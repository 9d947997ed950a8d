// Every name the game's code and content share, checked against the built Data folder: each
// resource path loads as its type, each role tag is defined, each overlay style is in the event
// skin with one of the game's fonts, and the levels are the twelve the code loads by name.
using System;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace GameContentTests
{
    [TestFixture]
    public class ContentNamesSweepTests
    {
        static void ExpectLoads(string path, Type type)
        {
            Object loaded = Resources.Load(path, type);
            Assert.IsNotNull(loaded, path + " as " + type.Name);
            Assert.IsInstanceOf(type, loaded, path);
        }

        [Test]
        public void EveryPathLoadsAsItsType()
        {
            foreach (string path in ContentNames.AthletePrefabs)
                ExpectLoads(path, typeof(GameObject));
            foreach (string path in new[] { ContentNames.HighJumpSource, ContentNames.DiscusSource,
                                            ContentNames.LongJumpSource, ContentNames.RunnerSource,
                                            ContentNames.HurdlesSource, ContentNames.JavelinSource,
                                            ContentNames.ShotPutSource, ContentNames.PoleVaultSource })
                ExpectLoads(path, typeof(GameObject));
            foreach (string path in new[] { ContentNames.DiscusPrefab, ContentNames.ShotPrefab })
                ExpectLoads(path, typeof(GameObject));
            foreach (string path in new[] { ContentNames.MenuSkin, ContentNames.EventSkin })
                ExpectLoads(path, typeof(GUISkin));
            foreach (string path in ContentNames.Fonts)
                ExpectLoads(path, typeof(Font));
            foreach (string path in ContentNames.OverlayPictures)
                ExpectLoads(path, typeof(Texture2D));
        }

        [Test]
        public void EveryRoleTagIsDefined()
        {
            // Finding by an undefined tag raises; a defined one without objects finds none.
            foreach (string tag in ContentNames.RoleTags)
                Assert.DoesNotThrow(() => GameObject.FindGameObjectsWithTag(tag), tag);
            Assert.Catch(() => GameObject.FindGameObjectsWithTag("NoSuchRole"));
        }

        [Test]
        public void EveryOverlayStyleIsInTheEventSkinWithAGameFontOfAtLeastTwentyPixels()
        {
            GUISkin skin = (GUISkin)Resources.Load(ContentNames.EventSkin, typeof(GUISkin));
            Assert.IsNotNull(skin);
            foreach (string name in ContentNames.EventSkinStyles)
            {
                GUIStyle style = skin.FindStyle(name);
                Assert.IsNotNull(style, name);
                Font font = style.styleFont;
                Assert.IsNotNull(font, name + " has no font");
                int index = Array.FindIndex(ContentNames.Fonts, path => path.EndsWith("/" + font.name, StringComparison.Ordinal));
                Assert.GreaterOrEqual(index, 0, name + " uses " + font.name + ", not one of the game's fonts");
                Assert.IsTrue(style.fontPixelSize == 0 || style.fontPixelSize >= 20, name + ": " + style.fontPixelSize);
            }
        }

        [Test]
        public void TheTwelveLevelsResolveByTheirNames()
        {
            Assert.AreEqual(2 + ContentNames.EventLevels.Length, Application.levelCount);
            Assert.AreEqual(12, Application.levelCount);
            Assert.IsTrue(Application.CanStreamedLevelBeLoaded(ContentNames.StartupLevel));
            Assert.IsTrue(Application.CanStreamedLevelBeLoaded(GameFlowController.MenuSceneName));
            GameSession session = new GameSession();
            foreach (EventEnum gameEvent in Enum.GetValues(typeof(EventEnum)))
            {
                string name = session.SceneNameForEvent(gameEvent);
                Assert.IsTrue(Application.CanStreamedLevelBeLoaded(name), name);
            }
            Assert.IsFalse(Application.CanStreamedLevelBeLoaded("NoSuchStage"));
        }
    }
}
