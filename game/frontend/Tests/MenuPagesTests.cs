// The page components: athlete choice by game mode, the competition programme, the records
// pages and the scrolled list's settings, over the recording GUI.
using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace FrontendTests
{
    [TestFixture]
    public class MenuPagesTests : MenuFixture
    {
        static readonly Rect LeftArrow = new Rect(40f, 324f, 76f, 132f);
        static readonly Rect RightArrow = new Rect(908f, 324f, 76f, 132f);

        [Test]
        public void TheAthletePickFollowsTheGameMode()
        {
            // Mode 0: player one and start.
            Menu single = new Menu();
            single.Controller.SelectOption(MainMenu.MenuOption.AthleteSelect);
            single.Athletes.index = 2;
            single.Pass(Picture);
            Assert.AreEqual(2, GameSession.Instance.PlayerOneProfile.AthleteIndex);
            Assert.AreEqual(MainMenu.MenuOption.StartEvent, single.Controller.CurrentOption);

            // Mode 1: player one and the second prompt, then player two and start.
            GameSession.ResetForTests();
            Menu shared = new Menu();
            GameSession.Instance.GameMode = GameModeEnum.SharedDevice;
            shared.Controller.SelectOption(MainMenu.MenuOption.AthleteSelect);
            shared.Athletes.index = 1;
            shared.Pass(Picture);
            Assert.AreEqual(1, GameSession.Instance.PlayerOneProfile.AthleteIndex);
            Assert.AreEqual(AthleteSelectMenu.SecondPlayerPrompt, shared.Athletes.prompt);
            Assert.AreEqual(MainMenu.MenuOption.AthleteSelect, shared.Controller.CurrentOption);
            shared.Athletes.index = 4;
            shared.Pass(Picture);
            Assert.AreEqual(4, GameSession.Instance.PlayerTwoProfile.AthleteIndex);
            Assert.AreEqual(1, GameSession.Instance.PlayerOneProfile.AthleteIndex);
            Assert.AreEqual(MainMenu.MenuOption.StartEvent, shared.Controller.CurrentOption);

            // Mode 2, turn 1: player two, step 3, the lobby; turn 2 is refused.
            GameSession.ResetForTests();
            Menu devices = new Menu();
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            GameSession.Instance.NetworkTurn = 1;
            devices.Controller.SelectOption(MainMenu.MenuOption.AthleteSelect);
            devices.Athletes.index = 3;
            devices.Pass(Picture);
            Assert.AreEqual(3, GameSession.Instance.PlayerTwoProfile.AthleteIndex);
            Assert.AreEqual(3, devices.Controller.lobbyStep);
            Assert.AreEqual(MainMenu.MenuOption.Lobby, devices.Controller.CurrentOption);
            devices.Controller.SelectOption(MainMenu.MenuOption.AthleteSelect);
            GameSession.Instance.NetworkTurn = 2;
            Assert.Throws<ArgumentException>(() => devices.Pass(Picture));
        }

        [Test]
        public void TheAthleteArrowsStopAtTheEnds()
        {
            Menu menu = new Menu();
            menu.Controller.SelectOption(MainMenu.MenuOption.AthleteSelect);
            List<string> first = menu.Pass(LeftArrow);
            CollectionAssert.Contains(first, "button (40, 324, 76, 132)  disabled");
            CollectionAssert.Contains(first, "button (908, 324, 76, 132) ");
            Assert.AreEqual(0, menu.Athletes.index);
            menu.Gui.Presses.Clear();
            for (int i = 0; i < 6; ++i)
            {
                menu.Pass(RightArrow);
                menu.Gui.Presses.Clear();
            }
            Assert.AreEqual(4, menu.Athletes.index);
            CollectionAssert.Contains(menu.Pass(), "button (908, 324, 76, 132)  disabled");
            Assert.AreEqual(4, menu.Clicks.Count, "a click per step");
        }

        [Test]
        public void TheAthletePagesScrollSettings()
        {
            AthleteSelectMenu page = new AthleteSelectMenu();
            for (int i = 0; i < 5; ++i)
                page.AddAthleteChoice(null, null, i, "a");
            page.ApplyScrollSettings();
            Assert.AreEqual(256f, page.MaxPosition);
            Assert.AreEqual(256f - 3f * 512f, page.MinPosition);
            Assert.AreEqual(768f, page.Spacing);
            Assert.AreEqual(2f, page.Step);
            Assert.AreEqual(123f, page.Position);
            Assert.AreEqual(1, page.Axis);
        }

        [Test]
        public void FiveEventsDisableTheRestAndShowTheConfirmButton()
        {
            Menu menu = new Menu();
            GameSession.Instance.GameMode = GameModeEnum.SharedDevice;
            menu.Controller.SelectOption(MainMenu.MenuOption.CompetitionSetup);
            Rect confirm = new Rect(768f, 592f, 256f, 128f);
            // Toggles by grid index: 0 high jump, 3 javelin, 4 100 m, 7 400 m, 9 pole vault.
            int[] picks = { 4, 0, 9, 3, 7 };
            foreach (int k in picks)
            {
                menu.Gui.Flips.Add(ToggleAt(k));
                menu.Pass();
            }
            CollectionAssert.AreEqual(new[] { EventEnum.HundredMetres, EventEnum.Highjump, EventEnum.Polevault,
                                              EventEnum.Javelin, EventEnum.FourHundred }, menu.Competition.programme);
            List<string> full = menu.Pass();
            Assert.AreEqual(5, full.FindAll(line => line.StartsWith("toggle") && line.EndsWith("off disabled")).Count);
            CollectionAssert.Contains(full, "button (768, 592, 256, 128) " + CompetitionSetupMenu.ConfirmLabel);
            CollectionAssert.Contains(full, "label (226, 425, 32, 32) 1", "100 m chosen first");

            // One fewer hides the confirm button again.
            menu.Gui.Flips.Add(ToggleAt(0));
            menu.Pass();
            Assert.IsFalse(menu.Pass().Exists(line => line.StartsWith("button (768")));
            menu.Gui.Flips.Add(ToggleAt(1));
            menu.Pass();

            menu.Pass(confirm);
            Assert.AreEqual(MainMenu.MenuOption.AthleteSelect, menu.Controller.CurrentOption);
            CollectionAssert.AreEqual(menu.Competition.programme, GameSession.Instance.Programme);
            Assert.AreEqual(EventEnum.HundredMetres, GameSession.Instance.CurrentEvent, "the first event is current");
            Assert.AreEqual(7, menu.Clicks.Count);
        }

        static Rect ToggleAt(int k)
        {
            return new Rect(213f + 320f * (k % 2), 204f + 108f * (k / 2), 256f, 64f);
        }

        [Test]
        public void RecordsComeFromTheStoredTablesAndTheArrowsStopAtTheEnds()
        {
            SaveGame.SubmitHighScore(812, "11.02", EventEnum.Highjump);
            SaveGame.SubmitHighScore(901, "10.50", EventEnum.Highjump);
            SaveGame.SubmitHighScore(700, "5.10", EventEnum.Discus);
            Menu menu = new Menu();
            menu.Controller.SelectOption(MainMenu.MenuOption.BestResults);
            CollectionAssert.AreEqual(new[] { "1st  901  10.50", "2nd  812  11.02" }, menu.Records.lines);
            List<string> page = menu.Pass(LeftArrow);
            CollectionAssert.Contains(page, "button (40, 324, 76, 132)  disabled");
            CollectionAssert.Contains(page, "label (255.6, 288, 127.8, 48) 2nd  812  11.02");
            menu.Gui.Presses.Clear();
            menu.Pass(RightArrow);
            Assert.AreEqual(EventEnum.Discus, menu.Records.selectedEvent);
            CollectionAssert.AreEqual(new[] { "1st  700  5.10" }, menu.Records.lines);
            menu.Records.SetEvent(EventEnum.Polevault);
            CollectionAssert.IsEmpty(menu.Records.lines);
            CollectionAssert.Contains(menu.Pass(), "button (908, 324, 76, 132)  disabled");
            CollectionAssert.Contains(menu.Pass(BackButton), "button (10.65, 628, 137, 119) ");
            // Back to the leaderboards, whose action opens the service's and returns home.
            Assert.AreEqual(MainMenu.MenuOption.Home, menu.Controller.CurrentOption);
            CollectionAssert.AreEqual(new[] { "leaderboard 2" }, Service.Calls);
            Assert.Throws<ArgumentException>(() => RecordsMenu.RankText(10));
        }

        [Test]
        public void TheOptionsPageSetsTheInstructionsFlagAndTheVolumes()
        {
            Menu menu = new Menu();
            menu.Controller.SelectOption(MainMenu.MenuOption.Options);
            menu.Gui.Flips.Add(new Rect(384f, 260f, 256f, 64f));
            menu.Gui.SliderValue = 0.4f;
            float heard = -1f;
            GameSettings.Instance.MusicVolumeChanged += v => heard = v;
            List<string> page = menu.Pass();
            Assert.IsFalse(GameSettings.Instance.ShowInstructions);
            Assert.AreEqual(0.4f, GameSettings.Instance.MusicVolume);
            Assert.AreEqual(0.4f, GameSettings.Instance.EffectsVolume);
            Assert.AreEqual(0.4f, heard);
            CollectionAssert.Contains(page, "group (0, 384, 1024, 384)");
            CollectionAssert.Contains(page, "group (0, 100, 1024, 384)");
            CollectionAssert.AreEqual(new[] { "click 1" }, menu.Clicks, "clicked before the effects slider moved");
        }

        [Test]
        public void TheScrolledListsLowerLimitFollowsItsCount()
        {
            ScrollingMenuButtonList list = new ScrollingMenuButtonList();
            list.ApplyScrollSettings();
            list.Position = 50f;
            list.Rebuild(MainMenu.MenuOption.Home);
            Assert.AreEqual(4, list.count);
            Assert.AreEqual(-(438f + 63.9f) * 0.5f - (438f + 63.9f) * 3f, list.MinPosition, 1e-3f);
            Assert.AreEqual(0f, list.Position);
            Assert.AreEqual((int)MainMenu.MenuOption.Home, list.Page);
            list.Rebuild(MainMenu.MenuOption.TwoDeviceSetup);
            CollectionAssert.AreEqual(new object[] { 0, 1 }, list.values);
            Assert.AreEqual(MainMenu.MenuOption.None, list.backOption, "unchanged");
        }
    }
}
