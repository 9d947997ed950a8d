// The controller's option actions, its page frame and the roads through the pages to a
// discipline's scene, over a recording GUI and recorded loads and service calls.
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace FrontendTests
{
    [TestFixture]
    public class MainMenuControllerTests : MenuFixture
    {
        [Test]
        public void EachOptionSetsUpTheSessionTheListAndTheTitle()
        {
            // Option, game mode afterwards, play type afterwards, list entries, title.
            object[][] cases =
            {
                new object[] { MainMenu.MenuOption.Home, GameModeEnum.SinglePlayer, PlayTypeEnum.SingleEvent, 5, "" },
                new object[] { MainMenu.MenuOption.ModeSelect, GameModeEnum.SharedDevice, PlayTypeEnum.SingleEvent, 3, MainMenuController.PlayLabel },
                new object[] { MainMenu.MenuOption.EventSelect, GameModeEnum.SharedDevice, PlayTypeEnum.SingleEvent, 0, MainMenuController.SingleEventLabel },
                new object[] { MainMenu.MenuOption.CompetitionSetup, GameModeEnum.SharedDevice, PlayTypeEnum.Competition, 0, "" },
                new object[] { MainMenu.MenuOption.Options, GameModeEnum.SharedDevice, PlayTypeEnum.SingleEvent, 0, MainMenuController.OptionsLabel },
                new object[] { MainMenu.MenuOption.Credits, GameModeEnum.SharedDevice, PlayTypeEnum.SingleEvent, 0, MainMenuController.CreditsLabel },
                new object[] { MainMenu.MenuOption.HighScores, GameModeEnum.SharedDevice, PlayTypeEnum.SingleEvent, 0, MainMenuController.CompetitionLabel },
                new object[] { MainMenu.MenuOption.Message, GameModeEnum.SharedDevice, PlayTypeEnum.SingleEvent, 0, "" },
            };
            foreach (object[] c in cases)
            {
                GameSession.ResetForTests();
                Menu menu = new Menu();
                GameSession.Instance.GameMode = GameModeEnum.SharedDevice;
                menu.Controller.SelectOption((MainMenu.MenuOption)c[0]);
                string name = c[0].ToString();
                Assert.AreEqual(c[1], GameSession.Instance.GameMode, name + " mode");
                Assert.AreEqual(c[2], GameSession.Instance.PlayType, name + " play type");
                Assert.AreEqual(c[3], menu.List.count, name + " list");
                Assert.AreEqual(c[4], menu.Controller.title, name + " title");
            }
        }

        [Test]
        public void SelectingTheCurrentOptionAgainRaisesNothing()
        {
            Menu menu = new Menu();
            menu.Controller.SelectOption(MainMenu.MenuOption.Options);
            menu.Controller.title = "kept";
            menu.Controller.SelectOption(MainMenu.MenuOption.Options);
            CollectionAssert.AreEqual(new[] { MainMenu.MenuOption.Options }, menu.Raised);
            Assert.AreEqual("kept", menu.Controller.title);
        }

        [Test]
        public void LeaderboardsAndAchievementsOpenTheServiceOnceAndEndOnHome()
        {
            Menu menu = new Menu();
            menu.Controller.SelectOption(MainMenu.MenuOption.Home);
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            menu.Pass(ListButton(menu.List, 1));
            Assert.AreEqual(MainMenu.MenuOption.Home, menu.Controller.CurrentOption);
            Assert.AreEqual(GameModeEnum.SinglePlayer, GameSession.Instance.GameMode);
            Assert.AreEqual(5, menu.List.count, "the home list");
            // Home's action ran inside, then the outer title.
            Assert.AreEqual(MainMenuController.LeaderboardsLabel, menu.Controller.title);
            menu.Pass(ListButton(menu.List, 2));
            CollectionAssert.AreEqual(new[] { "leaderboard 2", "achievements" }, Service.Calls);
            // Later listeners hear the inner Home before the outer option.
            CollectionAssert.AreEqual(new[] {
                MainMenu.MenuOption.Home, MainMenu.MenuOption.Home, MainMenu.MenuOption.Leaderboards,
                MainMenu.MenuOption.Home, MainMenu.MenuOption.Achievements }, menu.Raised);
        }

        [Test]
        public void StartEventClearsTheResumeFlagDetachesLobbyAndLoadsTheEventsScene()
        {
            Menu menu = new Menu();
            menu.Lobby.Subscribe();
            GameSession.Instance.ResumePending = true;
            GameSession.Instance.CurrentEvent = EventEnum.Javelin;
            menu.Controller.SelectOption(MainMenu.MenuOption.StartEvent);
            Assert.IsFalse(GameSession.Instance.ResumePending);
            CollectionAssert.AreEqual(new[] { "Javelin" }, Loads);
            Assert.AreEqual(MainMenuController.LoadingTitle, menu.Controller.title);
            // The lobby no longer hears the game service.
            Peer.ClearList();
            Assert.AreEqual(MainMenu.MenuOption.StartEvent, menu.Controller.CurrentOption);
        }

        [Test]
        public void AMarkedSavedGameIsOfferedAndResumedOnceAndADamagedOneReturnsHome()
        {
            Store.SetInt(SaveGame.ResumePlayTypeKey, (int)PlayTypeEnum.SingleEvent);
            Store.SetInt(SaveGame.ResumeEventKey, (int)EventEnum.Hurdles);
            Store.SetInt(SaveGame.ResumeModeKey, (int)GameModeEnum.SinglePlayer);
            Store.SetInt(SaveGame.ResumePlayerKey, 0);
            Menu menu = new Menu();
            menu.Controller.SelectOption(MainMenu.MenuOption.ModeSelect);
            Assert.AreEqual(4, menu.List.count);
            Assert.AreEqual(MainMenu.MenuOption.ResumeGame, menu.List.options[3]);
            menu.Pass(ListButton(menu.List, 3));
            Assert.IsTrue(GameSession.Instance.ResumePending);
            Assert.AreEqual(EventEnum.Hurdles, GameSession.Instance.CurrentEvent);
            CollectionAssert.AreEqual(new[] { "Hurdles" }, Loads);
            Assert.IsFalse(MainMenuController.ResumeMarked(), "the mark is cleared");

            Menu again = new Menu();
            again.Controller.SelectOption(MainMenu.MenuOption.ModeSelect);
            Assert.AreEqual(3, again.List.count, "nothing left to resume");

            // A two-device game is not offered; a damaged one logs and goes home.
            Store.SetInt(SaveGame.ResumeEventKey, 3);
            Store.SetInt(SaveGame.ResumeModeKey, (int)GameModeEnum.TwoDevices);
            Assert.IsFalse(MainMenuController.ResumeMarked());
            Store.SetInt(SaveGame.ResumeModeKey, 7);
            Assert.IsTrue(MainMenuController.ResumeMarked());
            again.Controller.SelectOption(MainMenu.MenuOption.ResumeGame);
            Assert.AreEqual(MainMenu.MenuOption.Home, again.Controller.CurrentOption);
            CollectionAssert.AreEqual(new[] { "Hurdles" }, Loads, "no load");
            Assert.IsTrue(Log.Exists(line => line.Contains("damaged")));
        }

        [Test]
        public void TheMessageFlagOpensTheMessagePageOnceAndShowMessageOpensItLater()
        {
            GameSession.Instance.ShowMenuMessage = true;
            GameSession.Instance.MenuMessage = "Lost the other device";
            Menu menu = new Menu();
            Assert.AreEqual(MainMenu.MenuOption.None, menu.Controller.CurrentOption, "nothing before the first frame");
            menu.Controller.FrameTime = () => 0.1f;
            menu.Controller.Update();
            menu.Controller.Update();
            CollectionAssert.AreEqual(new[] { MainMenu.MenuOption.Message }, menu.Raised);
            Assert.IsFalse(GameSession.Instance.ShowMenuMessage);
            CollectionAssert.Contains(menu.Pass(), "label (319.5, 360, 426, 240) Lost the other device");

            Menu next = new Menu();
            next.Controller.Update();
            Assert.AreEqual(MainMenu.MenuOption.Home, next.Controller.CurrentOption);
            next.Controller.ShowMessage("Hello");
            Assert.AreEqual(MainMenu.MenuOption.Message, next.Controller.CurrentOption);
            Assert.AreEqual("Hello", GameSession.Instance.MenuMessage);
        }

        [Test]
        public void ListsArePlacedAndCarryTheirValues()
        {
            Menu menu = new Menu();
            menu.Controller.SelectOption(MainMenu.MenuOption.Home);
            List<string> home = menu.Pass();
            for (int i = 0; i < 5; ++i)
                CollectionAssert.Contains(home, "button (362, " + (264 + 101 * i) + ", 300, 84) " + menu.List.labels[i]);
            Assert.IsFalse(home.Exists(line => line.StartsWith("button (10.65")), "no back button at home");

            menu.Pass(ListButton(menu.List, 0));
            Assert.AreEqual(MainMenu.MenuOption.ModeSelect, menu.Controller.CurrentOption);
            List<string> modes = menu.Pass();
            for (int i = 0; i < 3; ++i)
                CollectionAssert.Contains(modes, "button (349, " + (192 + 144 * i) + ", 326, 91) " + menu.List.labels[i]);
            CollectionAssert.AreEqual(new object[] { 0, 1, 2 }, menu.List.values);

            menu.Pass(ListButton(menu.List, 2));
            Assert.AreEqual(MainMenu.MenuOption.TwoDeviceSetup, menu.Controller.CurrentOption);
            Assert.AreEqual(GameModeEnum.TwoDevices, GameSession.Instance.GameMode);
            List<string> devices = menu.Pass();
            Assert.AreEqual(1, devices.FindAll(line => line.StartsWith("button (10.65, 628, 137, 119)")).Count, "one back button");

            menu.Pass(ListButton(menu.List, 1));
            Assert.AreEqual(1, GameSession.Instance.NetworkTurn);
            CollectionAssert.AreEqual(new[] { "picker False" }, Peer.Calls);
            Assert.AreEqual(MainMenuController.PeerPickerTitle, menu.Controller.title);

            // An entry without a value leaves none behind.
            menu.Controller.SelectOption(MainMenu.MenuOption.ModeSelect);
            menu.Pass(ListButton(menu.List, 1));
            Assert.AreEqual(GameModeEnum.SharedDevice, GameSession.Instance.GameMode);
            menu.Pass(ListButton(menu.List, 1));
            Assert.AreEqual(MainMenu.MenuOption.CompetitionSetup, menu.Controller.CurrentOption);
            Assert.IsNull(menu.List.chosenValue);
            Assert.AreEqual(5, menu.Clicks.Count);
        }

        [Test]
        public void TheLobbysPlayTypePageKeepsTwoDeviceMode()
        {
            Menu menu = new Menu();
            menu.Controller.SelectOption(MainMenu.MenuOption.ModeSelect);
            menu.Pass(ListButton(menu.List, 2));
            menu.Pass(ListButton(menu.List, 0));
            Assert.AreEqual(0, menu.List.chosenValue, "the turn button's value");
            menu.Controller.SelectOption(MainMenu.MenuOption.PlayTypeSelect);
            Assert.AreEqual(GameModeEnum.TwoDevices, GameSession.Instance.GameMode);
        }

        [Test]
        public void TheFirstEventPressedInAPassIsTakenAndLeadsToTheAthletes()
        {
            Menu menu = new Menu();
            GameSession.Instance.PlayType = PlayTypeEnum.SingleEvent;
            menu.Controller.SelectOption(MainMenu.MenuOption.EventSelect);
            // (3 = 100 m at row 2 left) and (1 = discus at row 2 right) in the same pass.
            List<string> pass = menu.Pass(new Rect(213f, 420f, 256f, 64f), new Rect(532.5f, 420f, 256f, 64f));
            Assert.AreEqual(EventEnum.HundredMetres, GameSession.Instance.CurrentEvent);
            Assert.AreEqual(MainMenu.MenuOption.AthleteSelect, menu.Controller.CurrentOption);
            Assert.AreEqual(5, pass.FindAll(line => line.StartsWith("button (") && line.Contains(", 256, 64)")).Count,
                            "the checks end at the pressed button");
            CollectionAssert.AreEqual(new[] { new Rect(532.5f, 420f, 256f, 64f) }, menu.Gui.Presses, "never reached");
            menu.Gui.Presses.Clear();
            CollectionAssert.Contains(pass, "button (10.65, 628, 137, 119) ", "back to the play types");

            // The grid, in full.
            menu.Controller.SelectOption(MainMenu.MenuOption.EventSelect);
            List<string> all = menu.Pass();
            EventEnum[] order = { EventEnum.Highjump, EventEnum.FifteenHundred, EventEnum.Longjump, EventEnum.Javelin,
                                  EventEnum.HundredMetres, EventEnum.Discus, EventEnum.Shotput, EventEnum.FourHundred,
                                  EventEnum.Hurdles, EventEnum.Polevault };
            for (int k = 0; k < 10; ++k)
                CollectionAssert.Contains(all, "button " + RecordingMenuGui.R(new Rect(k % 2 == 0 ? 213f : 532.5f, 204f + 108f * (k / 2), 256f, 64f)) +
                                          " " + PrefsConvert.EventDisplayName(order[k]));
        }

        [Test]
        public void TheCreditsRestTwoSecondsScrollAndStartAgain()
        {
            Menu menu = new Menu();
            menu.Controller.SelectOption(MainMenu.MenuOption.Credits);
            menu.Controller.AdvanceCredits(1.5f);
            menu.Controller.AdvanceCredits(0.5f);
            Assert.AreEqual(0f, menu.Controller.creditsScroll);
            menu.Controller.AdvanceCredits(1f);
            Assert.AreEqual(36f, menu.Controller.creditsScroll, 1e-4f);
            CollectionAssert.Contains(menu.Pass(), "label (0, -36, 511.2, 2400) " + MainMenuController.CreditsText);
            menu.Controller.creditsScroll = 3407f;
            menu.Controller.AdvanceCredits(0.02f);
            Assert.AreEqual(3407.72f, menu.Controller.creditsScroll, 1e-3f);
            menu.Controller.AdvanceCredits(0.02f);
            Assert.AreEqual(0f, menu.Controller.creditsScroll);
            Assert.AreEqual(2f, menu.Controller.creditsDelay);
        }

        [Test]
        public void TheClickFollowsTheEffectsSetting()
        {
            Menu menu = new Menu();
            GameSettings.Instance.SetEffectsVolume(0.25f);
            menu.Controller.PlayClick();
            GameSettings.Instance.SetEffectsEnabled(false);
            menu.Controller.PlayClick();
            CollectionAssert.AreEqual(new[] { "click 0.25" }, menu.Clicks);
        }
    }
}
