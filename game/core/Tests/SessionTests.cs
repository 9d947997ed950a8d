// The session's fresh values, per-event rules and competition progress, and the settings'
// stored keys, single load and change events.
using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class SessionTests : GameCoreFixture
    {
        static readonly EventEnum[] s_Programme = {
            EventEnum.HundredMetres, EventEnum.Longjump, EventEnum.Shotput, EventEnum.Highjump, EventEnum.FourHundred,
        };

        [Test]
        public void FreshSessionHasItsStartingValues()
        {
            GameSession session = GameSession.Instance;
            Assert.AreSame(session, GameSession.Instance);
            Assert.AreEqual(PlayTypeEnum.SingleEvent, session.PlayType);
            Assert.AreEqual(GameModeEnum.SinglePlayer, session.GameMode);
            Assert.AreEqual(EventEnum.Highjump, session.CurrentEvent);
            Assert.AreEqual(CurrentPlayerEnum.PlayerOne, session.CurrentPlayer);
            Assert.AreEqual(0, session.NetworkTurn);
            Assert.AreEqual(0, session.CompetitionIndex);
            Assert.IsEmpty(session.PlayerOnePoints);
            Assert.IsEmpty(session.PlayerTwoPoints);
            Assert.IsNull(session.PlayerTwoProfile);
            Assert.IsNull(session.Programme);
            Assert.IsFalse(session.ResumePending);
            Assert.AreEqual(0, session.PlayerOneProfile.AthleteIndex);
            Assert.AreEqual(GameSession.DefaultPlayerName, session.PlayerOneProfile.PlayerName);
        }

        [Test]
        public void EventRulesFollowEachEvent()
        {
            // event, attempts rule, keeps extras
            object[,] cases = {
                { EventEnum.Highjump, 1, true }, { EventEnum.Discus, 1, false }, { EventEnum.Longjump, 1, false },
                { EventEnum.HundredMetres, 2, false }, { EventEnum.Javelin, 1, false },
                { EventEnum.FifteenHundred, 2, false }, { EventEnum.Shotput, 1, false },
                { EventEnum.FourHundred, 2, false }, { EventEnum.Hurdles, 2, true }, { EventEnum.Polevault, 1, true },
            };
            GameSession session = GameSession.Instance;
            HashSet<string> scenes = new HashSet<string>();
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                session.CurrentEvent = (EventEnum)cases[i, 0];
                Assert.AreEqual(cases[i, 1], session.AttemptsRule(), session.CurrentEvent.ToString());
                Assert.AreEqual(cases[i, 2], session.KeepsAthleteExtras(), session.CurrentEvent.ToString());
                Assert.IsTrue(scenes.Add(session.SceneNameForEvent(session.CurrentEvent)));
                Assert.IsNotEmpty(PrefsConvert.EventDisplayName(session.CurrentEvent));
            }
            Assert.AreEqual(PrefsConvert.EventDisplayName(EventEnum.Polevault), PrefsConvert.EventShortName(EventEnum.Polevault));
            Assert.AreEqual(PrefsConvert.EventDisplayName(EventEnum.FourHundred), PrefsConvert.EventBannerName(EventEnum.FourHundred));
        }

        [Test]
        public void AthleteFlagFollowsTheCurrentPlayersAthlete()
        {
            GameSession session = GameSession.Instance;
            bool[] expected = { true, true, false, false, true };
            for (int athlete = 0; athlete < 5; ++athlete)
            {
                session.CurrentPlayer = CurrentPlayerEnum.PlayerTwo;
                session.PlayerTwoProfile = new PlayerProfile(athlete, "Two");
                Assert.AreEqual(expected[athlete], session.CurrentAthleteFlag(), "athlete " + athlete);
            }
            session.CurrentPlayer = CurrentPlayerEnum.PlayerOne;
            Assert.IsTrue(session.CurrentAthleteFlag(), "the default profile's athlete 0");
        }

        [Test]
        public void UnknownEventsAndAthletesRaise()
        {
            GameSession session = GameSession.Instance;
            session.CurrentEvent = (EventEnum)10;
            Assert.Throws<Exception>(() => session.AttemptsRule());
            Assert.Throws<Exception>(() => session.KeepsAthleteExtras());
            Assert.Throws<Exception>(() => session.SceneNameForEvent((EventEnum)10));
            Assert.Throws<Exception>(() => PrefsConvert.EventDisplayName((EventEnum)10));
            Assert.Throws<Exception>(() => PrefsConvert.EventShortName((EventEnum)(-1)));
            Assert.Throws<Exception>(() => PrefsConvert.EventBannerName((EventEnum)10));
            session.PlayerOneProfile = new PlayerProfile(5, "One");
            Assert.Throws<Exception>(() => session.CurrentAthleteFlag());
        }

        [Test]
        public void CompetitionWalksTheProgrammeAndLoadsEachScene()
        {
            GameSession session = GameSession.Instance;
            session.Programme = new List<EventEnum>(s_Programme);
            session.PlayerOnePoints.Add(1.0f);
            session.StartCompetition();
            Assert.AreEqual(0, session.CompetitionIndex);
            Assert.AreEqual(EventEnum.HundredMetres, session.CurrentEvent);
            Assert.IsEmpty(session.PlayerOnePoints);
            Assert.AreEqual(5, session.PlayerOnePoints.Capacity);
            Assert.AreEqual(5, session.PlayerTwoPoints.Capacity);
            Assert.IsFalse(session.IsLastCompetitionEvent());
            for (int i = 0; i < 4; ++i)
                session.LoadNextCompetitionEvent();
            Assert.AreEqual(4, session.CompetitionIndex);
            Assert.IsTrue(session.IsLastCompetitionEvent());
            Assert.AreEqual(EventEnum.FourHundred, session.CurrentEvent);
            CollectionAssert.AreEqual(new[] {
                session.SceneNameForEvent(EventEnum.Longjump), session.SceneNameForEvent(EventEnum.Shotput),
                session.SceneNameForEvent(EventEnum.Highjump), session.SceneNameForEvent(EventEnum.FourHundred),
            }, Loads);
        }

        [Test]
        public void SettingsStoreFiveKeysWithTheirTypes()
        {
            GameSettings settings = GameSettings.Instance;
            settings.SetEffectsEnabled(false);
            settings.SetEffectsVolume(0.25f);
            settings.SetMusicVolume(0.5f);
            settings.ShowInstructions = false;
            GameSettings.Save();
            Assert.AreEqual(5, Store.Count);
            Assert.AreEqual(0, Store.Peek("Settings.EffectsEnabled"));
            Assert.AreEqual(0.25f, Store.Peek("Settings.EffectsVolume"));
            Assert.AreEqual(1, Store.Peek("Settings.MusicEnabled"));
            Assert.AreEqual(0.5f, Store.Peek("Settings.MusicVolume"));
            Assert.AreEqual(0, Store.Peek("Settings.ShowInstructions"));

            GameSettings.ResetForTests();
            GameSettings.Load();
            settings = GameSettings.Instance;
            Assert.IsFalse(settings.EffectsEnabled);
            Assert.AreEqual(0.25f, settings.EffectsVolume);
            Assert.IsTrue(settings.MusicEnabled);
            Assert.AreEqual(0.5f, settings.MusicVolume);
            Assert.IsFalse(settings.ShowInstructions);
        }

        [Test]
        public void SettingsAreReadOnceARun()
        {
            Store.SetInt("Settings.MusicEnabled", 0);
            GameSettings.Load();
            Assert.IsFalse(GameSettings.Instance.MusicEnabled);
            Store.SetInt("Settings.MusicEnabled", 1);
            Store.ReadCount = 0;
            GameSettings.Load();
            Assert.AreEqual(0, Store.ReadCount);
            Assert.IsFalse(GameSettings.Instance.MusicEnabled);
        }

        [Test]
        public void LoadingRaisesOnlyTheChangesOfEventfulSettings()
        {
            Store.SetFloat("Settings.EffectsVolume", 0.3f);
            Store.SetFloat("Settings.MusicVolume", 1.0f);
            Store.SetInt("Settings.EffectsEnabled", 0);
            List<string> raised = new List<string>();
            GameSettings settings = GameSettings.Instance;
            settings.EffectsEnabledChanged += value => raised.Add("effects " + value);
            settings.MusicVolumeChanged += value => raised.Add("music volume");
            settings.MusicEnabledChanged += value => raised.Add("music " + value);
            settings.LoadFromPrefs();
            CollectionAssert.AreEqual(new[] { "effects False" }, raised);
            Assert.AreEqual(0.3f, settings.EffectsVolume);

            raised.Clear();
            settings.SetMusicVolume(0.75f);
            settings.SetMusicVolume(0.75f);
            settings.SetMusicEnabled(true);
            settings.SetMusicEnabled(false);
            CollectionAssert.AreEqual(new[] { "music volume", "music False" }, raised);
        }
    }
}
