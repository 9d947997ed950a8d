// The menu tests' common set-up: fresh session and settings over in-memory preferences, recorded
// scene loads, log lines, game-service and peer-session requests, and a controller wired to its
// pages by hand (as its start would find them), all drawing into one recording GUI.
using System;
using System.Collections.Generic;
using System.Globalization;
using NUnit.Framework;
using OrvikEngine;

namespace FrontendTests
{
    // Records every GUI call of a pass as a line and presses the buttons and toggles a test names.
    public class RecordingMenuGui : MenuGui
    {
        public readonly List<string> Calls = new List<string>();
        // Buttons pressed in the next pass, by rectangle (each once).
        public readonly List<Rect> Presses = new List<Rect>();
        // Toggles flipped in the next pass, by rectangle (each once).
        public readonly List<Rect> Flips = new List<Rect>();
        public float? SliderValue;
        bool m_Enabled = true;

        public static string R(Rect r)
        {
            return string.Format(CultureInfo.InvariantCulture, "({0}, {1}, {2}, {3})", r.X, r.Y, r.Width, r.Height);
        }

        public override void UseSkin(GUISkin skin) { Calls.Add("skin"); }
        public override void Label(Rect position, string text, string styleName) { Calls.Add("label " + R(position) + " " + text); }
        public override void DrawTexture(Rect position, Texture texture) { Calls.Add("texture " + R(position)); }

        public override bool Button(Rect position, string text, string styleName)
        {
            Calls.Add("button " + R(position) + " " + text + (m_Enabled ? string.Empty : " disabled"));
            return m_Enabled && Presses.Remove(position);
        }

        public override bool ImageButton(Rect position, Texture image, string styleName)
        {
            return Button(position, "picture", styleName);
        }

        public override bool Toggle(Rect position, bool value, string text, string styleName)
        {
            Calls.Add("toggle " + R(position) + " " + text + (value ? " on" : " off") + (m_Enabled ? string.Empty : " disabled"));
            return m_Enabled && Flips.Remove(position) ? !value : value;
        }

        public override float HorizontalSlider(Rect position, float value, float left, float right, string sliderStyle,
                                               string thumbStyle)
        {
            Calls.Add("slider " + R(position));
            return SliderValue ?? value;
        }

        public override void Box(Rect position, string styleName) { Calls.Add("box " + R(position)); }
        public override void BeginGroup(Rect position, string styleName) { Calls.Add("group " + R(position)); }
        public override void EndGroup() { Calls.Add("end group"); }
        public override bool Enabled { get { return m_Enabled; } set { m_Enabled = value; } }
        public override float ScreenWidth { get { return 1024f; } }
        public override float ScreenHeight { get { return 768f; } }

        public List<string> Take()
        {
            List<string> taken = new List<string>(Calls);
            Calls.Clear();
            return taken;
        }
    }

    public class RecordingPeerSession : IPeerSession
    {
        public readonly List<string> Calls = new List<string>();
        public void InvalidateSession() { Calls.Add("invalidate"); }
        public void ShowPeerPicker(bool includeOnline) { Calls.Add("picker " + includeOnline); }
        public void SendMessage(string objectName, string methodName, string text, bool reliable) { Calls.Add("send " + text); }
        public void AllowReceiver(string objectName, string methodName) { }
        public event Action<string> PeerConnected;
        public event Action<string> PeerDisconnected;
        public event Action PeerListCleared;

        public void ClearList()
        {
            if (PeerListCleared != null)
                PeerListCleared();
        }

        // Unused here; referenced so that the compiler keeps quiet.
        internal void Touch()
        {
            if (PeerConnected != null)
                PeerConnected(null);
            if (PeerDisconnected != null)
                PeerDisconnected(null);
        }
    }

    // A menu: controller, button list, records, competition set-up, options, athlete page and
    // lobby, each a behaviour made without an engine object.
    public class Menu
    {
        public readonly MainMenuController Controller = new MainMenuController();
        public readonly MenuButtonList List = new MenuButtonList();
        public readonly RecordsMenu Records = new RecordsMenu();
        public readonly CompetitionSetupMenu Competition = new CompetitionSetupMenu();
        public readonly OptionsPage Options = new OptionsPage();
        public readonly AthleteSelectMenu Athletes = new AthleteSelectMenu();
        public readonly NetworkLobby Lobby = new NetworkLobby();
        public readonly RecordingMenuGui Gui = new RecordingMenuGui();
        public readonly List<string> Clicks = new List<string>();
        public readonly List<MainMenu.MenuOption> Raised = new List<MainMenu.MenuOption>();

        public Menu()
        {
            Controller.buttonList = List;
            Controller.recordsMenu = Records;
            Controller.competitionSetup = Competition;
            Controller.optionsPage = Options;
            Controller.athleteSelect = Athletes;
            Controller.lobby = Lobby;
            Controller.Gui = Gui;
            Controller.ClickPlayer = (clip, volume) => Clicks.Add("click " + volume.ToString(CultureInfo.InvariantCulture));
            Controller.Subscribe();
            Controller.MenuOptionSelected += Raised.Add;
            List.controller = Controller;
            List.Gui = Gui;
            List.RoutineStarter = routine => { };
            Records.controller = Controller;
            Records.Gui = Gui;
            Competition.controller = Controller;
            Competition.Gui = Gui;
            Competition.FillEvents();
            Options.controller = Controller;
            Options.Gui = Gui;
            Athletes.Menu = Controller;
            Athletes.Gui = Gui;
            for (int i = 0; i < 5; ++i)
                Athletes.AddAthleteChoice(null, null, i, "Athlete " + i);
            Athletes.prompt = AthleteSelectMenu.FirstPlayerPrompt;
            Lobby.controller = Controller;
            Lobby.Gui = Gui;
        }

        // One GUI pass that presses the named buttons.
        public List<string> Pass(params Rect[] presses)
        {
            Gui.Calls.Clear();
            Gui.Presses.AddRange(presses);
            Controller.OnGUI();
            return Gui.Take();
        }
    }

    public class MenuFixture
    {
        protected MemoryPreferences Store;
        protected List<string> Loads;
        protected List<string> Log;
        protected RecordingGameCenterService Service;
        protected RecordingPeerSession Peer;

        [SetUp]
        public void SetUpMenu()
        {
            GameSession.ResetForTests();
            GameSettings.ResetForTests();
            Store = new MemoryPreferences();
            Preferences.Store = Store;
            Loads = new List<string>();
            SceneLoader.Override = Loads.Add;
            Log = new List<string>();
            GameLog.Sink = Log.Add;
            Service = new RecordingGameCenterService();
            GameCenterService.Current = Service;
            Peer = new RecordingPeerSession();
            PeerSession.Current = Peer;
        }

        [TearDown]
        public void TearDownMenu()
        {
            SceneLoader.Override = null;
            GameLog.Sink = null;
            GameCenterService.Current = null;
            PeerSession.Current = null;
            Preferences.Store = null;
            GameSession.ResetForTests();
            GameSettings.ResetForTests();
        }

        // The button of a list entry.
        protected static Rect ListButton(MenuButtonList list, int i)
        {
            return new Rect(list.left, list.top + i * list.spacing, list.buttonWidth, list.buttonHeight);
        }

        protected static readonly Rect BackButton = new Rect(10.65f, 628f, 137f, 119f);
        protected static readonly Rect Picture = new Rect(256f, 184.8f, 512f, 512f);
    }
}
