// The options page's sound controls on a woken UI root, touched through a scripted touch source,
// and the menu music following the settings until the menu leaves for a discipline.
using System.Collections.Generic;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;

namespace FrontendTests
{
    public class RecordingMusic : MenuMusic
    {
        public readonly List<string> Calls = new List<string>();
        protected internal override void Play() { Calls.Add("play"); }
        protected internal override void Pause() { Calls.Add("pause"); }
        protected internal override void SetVolume(float volume) { Calls.Add("volume " + volume.ToString(System.Globalization.CultureInfo.InvariantCulture)); }
    }

    [TestFixture]
    public class MenuSoundTests : MenuFixture
    {
        UIRoot m_Root;
        ScriptedTouches m_Touches;
        Menu m_Menu;
        MenuSoundToggles m_Toggles;
        RecordingMusic m_Music;

        [SetUp]
        public void MakeControls()
        {
            m_Root = FrontendRoot.Make();
            m_Touches = new ScriptedTouches();
            TouchSource.Current = m_Touches;
            m_Menu = new Menu();
            m_Music = new RecordingMusic();
            m_Menu.Controller.menuMusic = m_Music;
            m_Music.Subscribe();
            m_Toggles = new MenuSoundToggles();
            m_Toggles.controller = m_Menu.Controller;
            m_Toggles.Build(m_Root);
        }

        [TearDown]
        public void DropControls()
        {
            TouchSource.Current = null;
            FrontendRoot.Destroy(m_Root);
        }

        UISprite[] Six()
        {
            return new UISprite[] { m_Toggles.effectsToggle, m_Toggles.effectsBar, m_Toggles.effectsBarFill,
                                    m_Toggles.musicToggle, m_Toggles.musicBar, m_Toggles.musicBarFill };
        }

        void AllHidden(bool hidden, string message)
        {
            foreach (UISprite sprite in Six())
            {
                Assert.AreEqual(hidden, sprite.hidden, message);
                if (hidden)
                    for (int v = 0; v < 4; ++v)
                        Assert.AreEqual(0f, m_Root.vertices[4 * sprite.index + v].x, message + " collapsed");
            }
        }

        // A drag along a bar: touch y in touch coordinates; x positions, the last one lifting.
        void Drag(float y, params float[] xs)
        {
            for (int i = 0; i < xs.Length; ++i)
            {
                TouchPhase phase = i == 0 ? TouchPhase.Began : i == xs.Length - 1 ? TouchPhase.Ended : TouchPhase.Moved;
                m_Touches.Frame(ScriptedTouches.At(3, phase, xs[i], y));
                m_Toggles.Update();
            }
            m_Touches.Frame();
            m_Toggles.Update();
            Assert.IsFalse(m_Toggles.dragging, "the drag ended");
        }

        [Test]
        public void TheControlsShowOnlyOnTheOptionsPage()
        {
            AllHidden(true, "hidden from the start");
            m_Menu.Controller.SelectOption(MainMenu.MenuOption.Options);
            AllHidden(false, "shown on the options page");
            m_Menu.Controller.SelectOption(MainMenu.MenuOption.Home);
            AllHidden(true, "hidden after leaving");
            // Hidden bars ignore touches.
            Drag(563f, 390f, 390f);
            Assert.AreEqual(1f, GameSettings.Instance.MusicVolume);
        }

        [Test]
        public void TheMusicBarMovesThePlayingMusicWithinZeroToOne()
        {
            m_Menu.Controller.SelectOption(MainMenu.MenuOption.Options);
            m_Music.Calls.Clear();
            // Music bar: x 330..450; touch y 563 is its middle.
            Drag(563f, 390f, 360f, 470f, 470f);
            CollectionAssert.AreEqual(new[] { "volume 0.5", "volume 0.25", "volume 1" }, m_Music.Calls);
            Assert.AreEqual(1f, GameSettings.Instance.MusicVolume);
            Assert.AreEqual(1f, m_Toggles.musicBar.value);
            Drag(563f, 315f, 315f);
            Assert.AreEqual(0f, GameSettings.Instance.MusicVolume, "no volume below 0 from the margin");
            Assert.AreEqual(1f, GameSettings.Instance.EffectsVolume);
        }

        [Test]
        public void TheEffectsBarsLowerHalfDragsTheEffectsOnly()
        {
            m_Menu.Controller.SelectOption(MainMenu.MenuOption.Options);
            m_Music.Calls.Clear();
            // Effects bar: toolkit y 115..155, touch y 613..653; its lower half is 613..633.
            Drag(618f, 345f, 345f);
            Assert.AreEqual(0.125f, GameSettings.Instance.EffectsVolume, 1e-5f);
            Assert.AreEqual(1f, GameSettings.Instance.MusicVolume);
            CollectionAssert.IsEmpty(m_Music.Calls);
            // The effects' upper margin still reaches it; above it nothing does.
            Drag(670f, 465f, 465f);
            Assert.AreEqual(1f, GameSettings.Instance.EffectsVolume);
            GameSettings.Instance.SetEffectsVolume(0.5f);
            Drag(680f, 400f, 400f);
            Assert.AreEqual(0.5f, GameSettings.Instance.EffectsVolume);
        }

        [Test]
        public void TheEffectsToggleSilencesTheClick()
        {
            m_Menu.Controller.SelectOption(MainMenu.MenuOption.Options);
            m_Toggles.effectsToggle.OnTouchEnded(new Vector2(270f, 135f), true);
            Assert.IsTrue(m_Toggles.effectsToggle.selected);
            Assert.IsFalse(GameSettings.Instance.EffectsEnabled);
            m_Menu.Controller.PlayClick();
            CollectionAssert.IsEmpty(m_Menu.Clicks);
            m_Toggles.musicToggle.OnTouchEnded(new Vector2(270f, 205f), true);
            CollectionAssert.AreEqual(new[] { "volume 1", "play", "pause" }, m_Music.Calls);
        }

        [Test]
        public void AfterAnEventStartsTheMusicSettingsReachNoMenuObject()
        {
            m_Music.Calls.Clear();
            m_Menu.Controller.SelectOption(MainMenu.MenuOption.StartEvent);
            GameSettings.Instance.SetMusicEnabled(false);
            GameSettings.Instance.SetMusicVolume(0.3f);
            CollectionAssert.IsEmpty(m_Music.Calls);
        }
    }
}
