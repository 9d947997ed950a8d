// The menu scene's navigation: which page shows (the current option), what selecting an option
// does (session set-up, starting a discipline's scene, the game service's screens, the button
// list of the page) and the page frame drawn every GUI pass, with the page bodies delegated to
// the page components and the lobby. Selecting raises MenuOptionSelected synchronously; the
// controller's own action is its first listener, so it runs before the pages' and the lobby's.
// Reference screen 1024 x 768. Main thread only.
using System;
using System.Collections.Generic;
using OrvikEngine;
using Object = OrvikEngine.Object;

public class MainMenuController : MonoBehaviour, IMainMenu, IMenuPages
{
    public const string HomeBackgroundPath = "UI/Home";
    public const string PageBackgroundPath = "UI/Page";
    public const string LoadingPicturePath = "UI/Loading";
    public const string HeaderPicturePath = "UI/Header";

    public const string TitleStyleName = "MenuTitle";
    public const string BackButtonStyle = "MenuBack";
    public const string ListButtonStyle = "MenuListButton";
    // The list button in a font that fits the longest discipline name.
    public const string EventButtonStyle = "MenuEventButton";
    public const string HeaderStyle = "MenuHeader";
    public const string MessageStyle = "MenuMessage";
    public const string CreditsStyle = "MenuCredits";

    public const string PlayLabel = "Play";
    public const string LeaderboardsLabel = "Leaderboards";
    public const string AchievementsLabel = "Achievements";
    public const string OptionsLabel = "Options";
    public const string CreditsLabel = "Credits";
    public const string ResumeLabel = "Resume game";
    public const string SinglePlayerLabel = "Single player";
    public const string SharedDeviceLabel = "Two players";
    public const string TwoDevicesLabel = "Two devices";
    public const string SingleEventLabel = "Single event";
    public const string CompetitionLabel = "Competition";
    public const string ThisDeviceFirstLabel = "This device starts";
    public const string OtherDeviceFirstLabel = "The other device starts";

    public const string LoadingTitle = "Loading";
    public const string PlayTypeTitle = "Choose a game";
    public const string PeerPickerTitle = "Find the other device";
    public const string AthleteSelectTitle = "Choose your athlete";
    public const string CompetitionTitle = "Competition";
    public const string EventSelectHeader = "Choose an event";
    public const string CompetitionHeaderFormat = "Choose {0} events";
    public const string CreditsText =
        "Athletics\n\nA game of ten disciplines\n\nProgramming\nThe Orvik team\n\nPictures and sounds\nThe Orvik team\n\n" +
        "Thanks for playing";

    public const float CreditsSpeed = 36f;
    public const float CreditsLength = 3408f;
    public const float CreditsRest = 2f;

    // Event buttons by row (left, right).
    static readonly EventEnum[] s_EventGrid = {
        EventEnum.Highjump, EventEnum.FifteenHundred,
        EventEnum.Longjump, EventEnum.Javelin,
        EventEnum.HundredMetres, EventEnum.Discus,
        EventEnum.Shotput, EventEnum.FourHundred,
        EventEnum.Hurdles, EventEnum.Polevault,
    };

    public MenuButtonList buttonList;
    public RecordsMenu recordsMenu;
    public CompetitionSetupMenu competitionSetup;
    public OptionsPage optionsPage;
    public AthleteSelectMenu athleteSelect;
    public MenuMusic menuMusic;
    public NetworkLobby lobby;
    public Texture homeBackground;
    public Texture pageBackground;
    public Texture loadingPicture;
    public GUISkin skin;
    public AudioClip clickSound;
    public string title;
    public string titleStyle;
    public event Action<MainMenu.MenuOption> MenuOptionSelected;
    public Texture headerPicture;
    // The options page's picture, drawn by the scene camera's GUI layer: the sound controls'
    // sprites are drawn by the UI camera after it, and a picture of the GUI pass would cover them.
    public GUITexture pageBackdrop;
    public MainMenu.MenuOption currentOption;
    public bool flag;
    public Rect homeBackgroundRect;
    public Rect pageBackgroundRect;
    public Rect titleRect;
    public EventEnum chosenEvent;
    public Rect backButtonRect;
    public float creditsScroll;
    public float creditsDelay;
    public int lobbyStep;

    bool m_Opened;
    MainMenu.MenuOption m_PreviousOption;

    // The GUI, the click's player and the frame time; tests replace them.
    internal MenuGui Gui = new MenuGui();
    internal Action<AudioClip, float> ClickPlayer;
    internal Func<float> FrameTime;

    public MainMenuController()
    {
        title = string.Empty;
        titleStyle = TitleStyleName;
        homeBackgroundRect = new Rect(0f, 0f, 1024f, 768f);
        pageBackgroundRect = new Rect(0f, 0f, 1024f, 768f);
        titleRect = new Rect(319.5f, 34f, 426f, 240f);
        backButtonRect = new Rect(10.65f, 628f, 137f, 119f);
        creditsDelay = CreditsRest;
    }

    public MainMenu.MenuOption CurrentOption { get { return currentOption; } }
    public int CurrentPage { get { return (int)currentOption; } }
    public bool Flag { get { return flag; } set { flag = value; } }
    public Texture HeaderPicture { get { return headerPicture; } set { headerPicture = value; } }
    public int LobbyStep { get { return lobbyStep; } set { lobbyStep = value; } }

    public virtual void Start()
    {
        GameSession session = GameSession.Instance;
        if (session == null)
            throw new InvalidOperationException("no game session");
        GameSettings.Load();
        if (buttonList == null)
            buttonList = (MenuButtonList)GetComponent(typeof(MenuButtonList));
        if (recordsMenu == null)
            recordsMenu = (RecordsMenu)GetComponent(typeof(RecordsMenu));
        if (menuMusic == null)
            menuMusic = (MenuMusic)GetComponent(typeof(MenuMusic));
        if (lobby == null)
            lobby = (NetworkLobby)GetComponent(typeof(NetworkLobby));
        if (competitionSetup == null)
            competitionSetup = (CompetitionSetupMenu)FindObjectOfType(typeof(CompetitionSetupMenu));
        if (optionsPage == null)
            optionsPage = (OptionsPage)FindObjectOfType(typeof(OptionsPage));
        if (athleteSelect == null)
            athleteSelect = (AthleteSelectMenu)FindObjectOfType(typeof(AthleteSelectMenu));
        homeBackground = (Texture)Resources.Load(HomeBackgroundPath);
        pageBackground = (Texture)Resources.Load(PageBackgroundPath);
        loadingPicture = (Texture)Resources.Load(LoadingPicturePath);
        headerPicture = (Texture)Resources.Load(HeaderPicturePath);
        if ((object)skin == null)
            skin = (GUISkin)Resources.Load(ContentNames.MenuSkin);
        if (pageBackground != null)
            pageBackdrop = MakeBackdrop(pageBackground);
        Subscribe();
    }

    // Full screen on the default layer, which the UI camera does not draw; hidden until needed.
    static GUITexture MakeBackdrop(Texture picture)
    {
        GameObject holder = new GameObject("PageBackdrop", typeof(GUITexture));
        holder.transform.position = new Vector3(0.5f, 0.5f, 0f);
        GUITexture backdrop = (GUITexture)holder.GetComponent(typeof(GUITexture));
        backdrop.texture = picture;
        backdrop.pixelInset = new Rect(0f, 0f, 0f, 0f);
        backdrop.enabled = false;
        return backdrop;
    }

    // The controller's own action listens first, so that the pages see the session it set up.
    internal void Subscribe()
    {
        MenuOptionSelected -= OnOptionSelected;
        MenuOptionSelected += OnOptionSelected;
    }

    // The opening page is chosen in the first frame, once every page has started.
    public virtual void Update()
    {
        if (!m_Opened)
        {
            m_Opened = true;
            OpenFirstPage();
        }
        if (currentOption == MainMenu.MenuOption.Credits)
            AdvanceCredits(FrameTime != null ? FrameTime() : Time.deltaTime);
    }

    public void OnDestroy()
    {
        GameSettings.Save();
    }

    public void OnApplicationQuit()
    {
        GameSettings.Save();
    }

    internal void OpenFirstPage()
    {
        GameSession session = GameSession.Instance;
        if (session.ShowMenuMessage)
        {
            session.ShowMenuMessage = false;
            SelectOption(MainMenu.MenuOption.Message);
        }
        else
        {
            SelectOption(MainMenu.MenuOption.Home);
        }
    }

    // Shows the text on the message page while the menu runs.
    public void ShowMessage(string text)
    {
        GameSession.Instance.MenuMessage = text;
        SelectOption(MainMenu.MenuOption.Message);
    }

    public void SelectOption(MainMenu.MenuOption option)
    {
        if (option == currentOption)
            return;
        m_PreviousOption = currentOption;
        currentOption = option;
        Action<MainMenu.MenuOption> handler = MenuOptionSelected;
        if (handler != null)
            handler(option);
    }

    public void PlayClick()
    {
        GameSettings settings = GameSettings.Instance;
        if (!settings.EffectsEnabled)
            return;
        if (ClickPlayer != null)
        {
            ClickPlayer(clickSound, settings.EffectsVolume);
            return;
        }
        AudioSource source = (AudioSource)GetComponent(typeof(AudioSource));
        if (source != null && clickSound != null)
            source.PlayOneShot(clickSound, settings.EffectsVolume);
    }

    public void MenuButton(MainMenu.MenuOption option)
    {
        if (Gui.Button(backButtonRect, string.Empty, BackButtonStyle))
        {
            PlayClick();
            SelectOption(option);
        }
    }

    // A saved game to resume, not of two devices (those cannot be resumed alone).
    public static bool ResumeMarked()
    {
        IPreferences store = Preferences.Store;
        return store.HasKey(SaveGame.ResumeEventKey) && store.HasKey(SaveGame.ResumeModeKey) &&
               store.GetInt(SaveGame.ResumeModeKey) != (int)GameModeEnum.TwoDevices;
    }

    public static void ClearResumeMark()
    {
        IPreferences store = Preferences.Store;
        store.DeleteKey(SaveGame.ResumeEventKey);
        store.DeleteKey(SaveGame.ResumeModeKey);
    }

    void OnOptionSelected(MainMenu.MenuOption option)
    {
        if ((object)pageBackdrop != null)
            pageBackdrop.enabled = option == MainMenu.MenuOption.Options;
        GameSession session = GameSession.Instance;
        switch (option)
        {
        case MainMenu.MenuOption.Home:
            session.GameMode = GameModeEnum.SinglePlayer;
            buttonList.Rebuild(option);
            break;
        case MainMenu.MenuOption.StartEvent:
            session.ResumePending = false;
            LeaveForEvent();
            break;
        case MainMenu.MenuOption.ResumeGame:
            bool restored = SaveGame.LoadResumeInfo();
            ClearResumeMark();
            if (!restored)
            {
                SelectOption(MainMenu.MenuOption.Home);
                break;
            }
            session.ResumePending = true;
            LeaveForEvent();
            break;
        case MainMenu.MenuOption.Leaderboards:
            GameLog.Print("Menu: leaderboards");
            GameCenterService.Current.ShowLeaderboard(2);
            SelectOption(MainMenu.MenuOption.Home);
            break;
        case MainMenu.MenuOption.Achievements:
            GameLog.Print("Menu: achievements");
            GameCenterService.Current.ShowAchievements();
            SelectOption(MainMenu.MenuOption.Home);
            break;
        case MainMenu.MenuOption.BestResults:
            recordsMenu.LoadBestResults();
            break;
        case MainMenu.MenuOption.HighScores:
            recordsMenu.LoadHighScores();
            break;
        case MainMenu.MenuOption.ModeSelect:
            buttonList.Rebuild(option);
            break;
        case MainMenu.MenuOption.PlayTypeSelect:
        case MainMenu.MenuOption.TwoDeviceSetup:
            // The mode button pressed on the mode list; reached from elsewhere (back buttons, the
            // lobby) the list's value is another page's and the mode stays.
            object mode = buttonList.chosenValue;
            buttonList.Rebuild(option);
            if (mode is int && m_PreviousOption == MainMenu.MenuOption.ModeSelect)
                session.GameMode = (GameModeEnum)(int)mode;
            break;
        case MainMenu.MenuOption.EventSelect:
            session.PlayType = PlayTypeEnum.SingleEvent;
            break;
        case MainMenu.MenuOption.CompetitionSetup:
            session.PlayType = PlayTypeEnum.Competition;
            break;
        case MainMenu.MenuOption.Credits:
            creditsScroll = 0f;
            creditsDelay = CreditsRest;
            break;
        case MainMenu.MenuOption.PeerPicker:
            if (buttonList.chosenValue is int)
                session.NetworkTurn = (int)buttonList.chosenValue;
            if ((object)lobby != null)
                lobby.ShowPeerPicker();
            break;
        }
        title = TitleOf(option);
    }

    void LeaveForEvent()
    {
        // Components made without an engine object compare equal to null; these are used as set.
        if ((object)menuMusic != null)
            menuMusic.Unsubscribe();
        if ((object)lobby != null)
            lobby.Unsubscribe();
        GameSession session = GameSession.Instance;
        SceneLoader.LoadLevelAsync(session.SceneNameForEvent(session.CurrentEvent));
    }

    public static string TitleOf(MainMenu.MenuOption option)
    {
        switch (option)
        {
        case MainMenu.MenuOption.StartEvent:
        case MainMenu.MenuOption.ResumeGame:
            return LoadingTitle;
        case MainMenu.MenuOption.Leaderboards:
            return LeaderboardsLabel;
        case MainMenu.MenuOption.Achievements:
            return AchievementsLabel;
        case MainMenu.MenuOption.Options:
            return OptionsLabel;
        case MainMenu.MenuOption.ModeSelect:
            return PlayLabel;
        case MainMenu.MenuOption.Credits:
            return CreditsLabel;
        case MainMenu.MenuOption.BestResults:
        case MainMenu.MenuOption.EventSelect:
            return SingleEventLabel;
        case MainMenu.MenuOption.HighScores:
            return CompetitionLabel;
        case MainMenu.MenuOption.PlayTypeSelect:
            return PlayTypeTitle;
        case MainMenu.MenuOption.PeerPicker:
            return PeerPickerTitle;
        default:
            return string.Empty;
        }
    }

    internal void AdvanceCredits(float frameTime)
    {
        if (creditsDelay > 0f)
        {
            creditsDelay -= frameTime;
            return;
        }
        creditsScroll += CreditsSpeed * frameTime;
        if (creditsScroll > CreditsLength)
        {
            creditsScroll = 0f;
            creditsDelay = CreditsRest;
        }
    }

    public void OnGUI()
    {
        Gui.UseSkin(skin);
        switch (currentOption)
        {
        case MainMenu.MenuOption.Home:
            Gui.DrawTexture(homeBackgroundRect, homeBackground);
            buttonList.DrawPage();
            break;
        case MainMenu.MenuOption.Leaderboards:
        case MainMenu.MenuOption.ModeSelect:
        case MainMenu.MenuOption.PlayTypeSelect:
            BackgroundAndTitle();
            buttonList.DrawPage();
            break;
        case MainMenu.MenuOption.StartEvent:
        case MainMenu.MenuOption.ResumeGame:
            BackgroundAndTitle();
            Gui.DrawTexture(new Rect(213f, 240f, 598.53f, 432f), loadingPicture);
            break;
        case MainMenu.MenuOption.BestResults:
            BackgroundAndTitle();
            recordsMenu.DrawBestResults();
            MenuButton(MainMenu.MenuOption.Leaderboards);
            break;
        case MainMenu.MenuOption.HighScores:
            BackgroundAndTitle();
            recordsMenu.DrawHighScores();
            MenuButton(MainMenu.MenuOption.Leaderboards);
            break;
        case MainMenu.MenuOption.Options:
            if ((object)pageBackdrop == null)
                Background();
            Gui.Label(titleRect, OptionsLabel, titleStyle);
            optionsPage.DrawPage();
            MenuButton(MainMenu.MenuOption.Home);
            break;
        case MainMenu.MenuOption.AthleteSelect:
            Background();
            Gui.Label(titleRect, AthleteSelectTitle, titleStyle);
            athleteSelect.DrawPage();
            break;
        case MainMenu.MenuOption.EventSelect:
            DrawEventSelect();
            break;
        case MainMenu.MenuOption.CompetitionSetup:
            DrawCompetitionSetup();
            break;
        case MainMenu.MenuOption.Credits:
            BackgroundAndTitle();
            Gui.BeginGroup(new Rect(255.6f, 192f, 511.2f, 528f), null);
            Gui.Label(new Rect(0f, -creditsScroll, 511.2f, 2400f), CreditsText, CreditsStyle);
            Gui.EndGroup();
            MenuButton(MainMenu.MenuOption.Home);
            break;
        case MainMenu.MenuOption.TwoDeviceSetup:
            Background();
            MenuButton(MainMenu.MenuOption.ModeSelect);
            buttonList.DrawPage();
            break;
        case MainMenu.MenuOption.PeerPicker:
            BackgroundAndTitle();
            break;
        case MainMenu.MenuOption.Lobby:
            Background();
            lobby.DrawPage();
            break;
        case MainMenu.MenuOption.Message:
            Background();
            Gui.Label(new Rect(319.5f, 360f, 426f, 240f), GameSession.Instance.MenuMessage ?? string.Empty, MessageStyle);
            MenuButton(MainMenu.MenuOption.Home);
            break;
        }
    }

    void Background()
    {
        Gui.DrawTexture(pageBackgroundRect, pageBackground);
    }

    void BackgroundAndTitle()
    {
        Background();
        Gui.Label(titleRect, title, titleStyle);
    }

    // Ten event buttons; the first pressed in the pass is the one taken.
    void DrawEventSelect()
    {
        BackgroundAndTitle();
        Gui.DrawTexture(new Rect(406.5f, 108f, 211f, 74f), headerPicture);
        Gui.Label(new Rect(448.1f, 125f, 127.8f, 48f), EventSelectHeader, HeaderStyle);
        if (GameSession.Instance.PlayType == PlayTypeEnum.SingleEvent)
            MenuButton(MainMenu.MenuOption.PlayTypeSelect);
        bool pressed = false;
        for (int i = 0; i < s_EventGrid.Length && !pressed; ++i)
        {
            Rect place = new Rect(i % 2 == 0 ? 213f : 532.5f, 204f + 108f * (i / 2), 256f, 64f);
            if (Gui.Button(place, PrefsConvert.EventDisplayName(s_EventGrid[i]), EventButtonStyle))
            {
                PlayClick();
                chosenEvent = s_EventGrid[i];
                pressed = true;
            }
        }
        if (!pressed)
            return;
        GameSession.Instance.CurrentEvent = chosenEvent;
        SelectOption(MainMenu.MenuOption.AthleteSelect);
    }

    void DrawCompetitionSetup()
    {
        Background();
        Gui.Label(titleRect, CompetitionTitle, titleStyle);
        Gui.DrawTexture(new Rect(406.5f, 108f, 211f, 74f), headerPicture);
        Gui.Label(new Rect(457f, 125f, 127.8f, 48f), string.Format(CompetitionHeaderFormat, 5), HeaderStyle);
        if (!competitionSetup.DrawPage())
            return;
        GameSession session = GameSession.Instance;
        session.Programme = new List<EventEnum>(competitionSetup.programme);
        session.StartCompetition();
        SelectOption(MainMenu.MenuOption.AthleteSelect);
    }

    internal static EventEnum[] EventGrid { get { return s_EventGrid; } }
}
