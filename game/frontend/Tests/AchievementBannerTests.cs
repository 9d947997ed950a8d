// The achievement banner over simulated frames of 1/30 s: where picture and text stand as it
// slides in, holds and slides out, and when its object goes.
using System.Collections.Generic;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace FrontendTests
{
    [TestFixture]
    public class AchievementBannerTests : GameCoreFixture
    {
        GameObject holder;
        GUITexture picture;
        AchievementBanner banner;
        readonly List<Rect> drawn = new List<Rect>();

        [SetUp]
        public void MakeBanner()
        {
            holder = new GameObject("AchievementBanner");
            picture = (GUITexture)holder.AddComponent(typeof(GUITexture));
            banner = (AchievementBanner)holder.AddComponent(typeof(AchievementBanner));
            banner.frameTime = () => (float)FrameSeconds;
            drawn.Clear();
            banner.drawText = (position, text) => drawn.Add(position);
        }

        [TearDown]
        public void DestroyBanner()
        {
            if (holder)
                Object.DestroyImmediate(holder);
        }

        void Frames(double seconds)
        {
            int count = (int)System.Math.Round(seconds / FrameSeconds);
            Clock.Frames(count, FrameSeconds);
        }

        float TextX()
        {
            drawn.Clear();
            banner.OnGUI();
            Assert.AreEqual(247f, drawn[0].Y);
            Assert.AreEqual(510f, drawn[0].Width);
            Assert.AreEqual(202f, drawn[0].Height);
            return drawn[0].X;
        }

        [Test]
        public void SlidesInOverASecondHoldsThreeAndIsGoneAfterAboutFive()
        {
            Assert.AreEqual("Achievement Unlocked\nWell done!", banner.text);
            banner.Start();
            Assert.AreEqual(new Rect(-510f, 360f, 510f, 202f).ToString(), picture.pixelInset.ToString());
            Frames(0.5);
            Assert.AreEqual(-510f + 426f * 0.5f, picture.pixelInset.X, 0.01f);
            Assert.AreEqual(picture.pixelInset.X, TextX(), 0.001f, "the text slides with the picture");
            Frames(0.5);
            Assert.AreEqual(-84f, picture.pixelInset.X, 0.01f, "fully in after a second");
            Assert.AreEqual(-84f, TextX(), 0.01f);
            Frames(2.9);
            Assert.AreEqual(-84f, picture.pixelInset.X, 0.01f, "held");
            Frames(0.6);
            Assert.AreEqual(-510f + 426f * 0.5f, picture.pixelInset.X, 1f, "halfway out");
            Frames(0.4);
            Assert.IsTrue(banner.enabled, "still there just before five seconds");
            Frames(0.2);
            Assert.IsFalse(banner.enabled, "its object is destroyed");
            Assert.AreEqual(-510f, picture.pixelInset.X, 0.01f, "out of sight");
        }
    }
}
