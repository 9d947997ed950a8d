// The start-up loader's order (picture drawn, then one menu load, then the scene replaced) and the
// frame-rate counter's mean over frames of known length, on behaviours added to engine objects.
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace FrontendTests
{
    [TestFixture]
    public class StartupLoaderTests
    {
        GameObject m_Object;
        Texture2D m_Picture;
        List<string> m_Calls;

        [SetUp]
        public void MakeLoader()
        {
            m_Calls = new List<string>();
            m_Object = new GameObject("Loader");
            m_Picture = new Texture2D(4, 4);
        }

        [TearDown]
        public void Clean()
        {
            SceneLoader.Override = null;
            if (m_Object != null)
                Object.DestroyImmediate(m_Object);
            Object.DestroyImmediate(m_Picture);
        }

        StartupLoader AddLoader(Texture picture)
        {
            StartupLoader loader = (StartupLoader)m_Object.AddComponent(typeof(StartupLoader));
            loader.picture = picture;
            loader.drawPicture = (rect, texture) =>
            {
                Assert.AreSame(m_Picture, texture);
                Assert.AreEqual(new Rect(0f, 0f, Screen.width, Screen.height), rect, "the whole screen");
                m_Calls.Add("draw");
            };
            return loader;
        }

        [Test]
        public void TheMenuLoadsOnceAfterThePictureIsDrawnAndTheLoadTakesThePictureAway()
        {
            StartupLoader loader = AddLoader(m_Picture);
            // The load replaces the loader's scene, as the engine's does when it completes.
            SceneLoader.Override = name =>
            {
                m_Calls.Add("load " + name);
                Object.DestroyImmediate(m_Object);
            };
            iPhoneKeyboard.autorotateToPortrait = true;
            iPhoneKeyboard.autorotateToPortraitUpsideDown = true;
            iPhoneKeyboard.autorotateToLandscapeLeft = true;
            iPhoneKeyboard.autorotateToLandscapeRight = true;
            loader.Start();
            Assert.IsFalse(iPhoneKeyboard.autorotateToPortrait);
            Assert.IsFalse(iPhoneKeyboard.autorotateToPortraitUpsideDown);
            Assert.IsFalse(iPhoneKeyboard.autorotateToLandscapeLeft);
            Assert.IsFalse(iPhoneKeyboard.autorotateToLandscapeRight);

            loader.Update();
            loader.Update();
            CollectionAssert.IsEmpty(m_Calls, "no load before the picture was drawn");

            loader.OnGUI();
            loader.OnGUI();
            Assert.IsTrue(loader.pictureShown);
            loader.Update();
            CollectionAssert.AreEqual(new[] { "draw", "draw", "load " + GameFlowController.MenuSceneName }, m_Calls);
            Assert.IsTrue(loader == null, "the loaded scene took the loader and its picture away");
        }

        [Test]
        public void TheLoadIsRequestedOnlyOnceAndStillHappensWithoutAPicture()
        {
            StartupLoader loader = AddLoader(null);
            SceneLoader.Override = name => m_Calls.Add("load " + name);
            loader.Start();
            loader.OnGUI();
            loader.Update();
            loader.OnGUI();
            loader.Update();
            loader.Update();
            CollectionAssert.AreEqual(new[] { "load " + GameFlowController.MenuSceneName }, m_Calls,
                                      "nothing drawn, one load");
        }
    }

    [TestFixture]
    public class FpsCounterTests
    {
        GameObject m_Object;

        [SetUp]
        public void MakeObject()
        {
            m_Object = new GameObject("Fps");
        }

        [TearDown]
        public void Clean()
        {
            Object.DestroyImmediate(m_Object);
        }

        FpsCounter AddCounter()
        {
            m_Object.AddComponent(typeof(GUIText));
            FpsCounter counter = (FpsCounter)m_Object.AddComponent(typeof(FpsCounter));
            counter.Start();
            return counter;
        }

        [Test]
        public void ShowsTheMeanOfTheFrameRatesOfEachIntervalAndStartsAfresh()
        {
            FpsCounter counter = AddCounter();
            GUIText text = m_Object.guiText;
            text.text = "";
            Assert.AreEqual(0.5f, counter.timeLeft);

            // 0.5 s: 0.4, 0.2 left, then 0.25 s over: rates 10, 5, 4 give 19 / 3.
            counter.Step(0.1f, 1f);
            counter.Step(0.2f, 1f);
            Assert.AreEqual("", text.text, "nothing shown inside the interval");
            counter.Step(0.25f, 1f);
            Assert.AreEqual(string.Format(FpsCounter.RateFormat, 19f / 3f), text.text);
            Assert.AreEqual(0.5f, counter.timeLeft);
            Assert.AreEqual(0f, counter.accumulated);
            Assert.AreEqual(0, counter.frames);

            // The next interval counts only its own frames; the time scale scales the rate, and a
            // frame in which no time passed is left out: (2 / 0.25 + 2 / 0.25) / 2 = 8 per second.
            counter.Step(0.25f, 2f);
            counter.Step(0f, 0f);
            counter.Step(0.25f, 2f);
            Assert.AreEqual(string.Format(FpsCounter.RateFormat, 8f), text.text);
            Assert.AreEqual(Color.Red, text.material.color);

            // Exactly 0.5 s of 64 frames per second ends the interval: green.
            for (int i = 0; i < 32; ++i)
                counter.Step(1f / 64f, 1f);
            Assert.AreEqual(string.Format(FpsCounter.RateFormat, 64f), text.text);
            Assert.AreEqual(Color.Green, text.material.color);
        }

        [Test]
        public void ColoursTheRateRedBelowTenYellowBelowThirtyGreenFromThirty()
        {
            float[] rates = { 0f, 9.9f, 10f, 29.9f, 30f, 200f };
            Color[] colours = { Color.Red, Color.Red, Color.Yellow, Color.Yellow, Color.Green, Color.Green };
            for (int i = 0; i < rates.Length; ++i)
                Assert.AreEqual(colours[i], FpsCounter.RateColour(rates[i]), "rate " + rates[i]);
        }

        [Test]
        public void WithoutAGuiTextTheCounterSwitchesItselfOff()
        {
            FpsCounter counter = (FpsCounter)m_Object.AddComponent(typeof(FpsCounter));
            counter.Start();
            Assert.IsFalse(counter.enabled);
        }
    }
}
