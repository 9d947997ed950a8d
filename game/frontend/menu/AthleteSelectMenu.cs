// The athlete selection page: one athlete's picture at a time between two arrows; pressing the
// picture chooses that athlete for the player whose turn it is (game mode 0: player one and
// start; mode 1: player one, then player two and start; mode 2: this device's player, then the
// lobby). Its scroll tracking runs but the page does not follow it. Reference screen 1024 x 768.
// Main thread only.
using System;
using System.Collections.Generic;
using OrvikEngine;

public class AthleteSelectMenu : TouchScrollView
{
    public const string LeftArrowStyle = "MenuLeftArrow";
    public const string RightArrowStyle = "MenuRightArrow";
    public const string PictureStyle = "MenuAthletePicture";
    public const string FirstPlayerPrompt = "Player one";
    public const string SecondPlayerPrompt = "Player two";
    public const string BadTurnMessage = "The network turn must be 0 or 1";

    // Athlete indexes in page order, with their pictures and names.
    static readonly int[] s_Order = { 0, 2, 4, 3, 1 };
    static readonly string[] s_PicturePaths = {
        "Menu/Athlete0", "Menu/Athlete2", "Menu/Athlete4", "Menu/Athlete3", "Menu/Athlete1",
    };
    static readonly string[] s_Names = { "Anna", "Carla", "Eva", "Dora", "Berta" };

    public static float pictureWidth = 512f;
    public static float pictureHeight = 512f;

    public List<Texture> pictures = new List<Texture>();
    public List<Texture> pictures2 = new List<Texture>();
    public List<PlayerProfile> profiles = new List<PlayerProfile>();
    public string prompt;
    public int athleteCount;
    public int playersChosen;
    public int index;

    internal MenuGui Gui = new MenuGui();

    IMainMenu Controller { get { return Menu as IMainMenu; } }

    public override void Start()
    {
        Page = (int)MainMenu.MenuOption.AthleteSelect;
        if (athleteCount == 0)
        {
            for (int i = 0; i < s_Order.Length; ++i)
            {
                Texture picture = (Texture)Resources.Load(s_PicturePaths[i]);
                AddAthleteChoice(picture, picture, s_Order[i], s_Names[i]);
            }
        }
        ApplyScrollSettings();
        base.Start();
        prompt = FirstPlayerPrompt;
    }

    internal void ApplyScrollSettings()
    {
        Axis = 1;
        TouchArea = new Rect(0f, 0f, 1024f, 768f);
        MaxPosition = pictureWidth / 2f;
        MinPosition = pictureWidth / 2f - (athleteCount - 2) * pictureWidth;
        Spacing = pictureWidth * 1.5f;
        Step = 2f;
        Position = 123f;
    }

    public void AddAthleteChoice(Texture picture, Texture picture2, int athleteIndex, string name)
    {
        pictures.Add(picture);
        pictures2.Add(picture2);
        profiles.Add(new PlayerProfile(athleteIndex, name));
        ++athleteCount;
    }

    public void DrawPage()
    {
        IMainMenu controller = Controller;
        Gui.DrawTexture(new Rect(406.5f, 108f, 211f, 74f), controller.HeaderPicture);
        Gui.Label(new Rect(448.1f, 124f, 127.8f, 48f), prompt, MainMenuController.HeaderStyle);
        controller.MenuButton(MainMenu.MenuOption.EventSelect);

        bool enabled = Gui.Enabled;
        Gui.Enabled = index > 0;
        if (Gui.Button(new Rect(40f, 324f, 76f, 132f), string.Empty, LeftArrowStyle))
        {
            controller.PlayClick();
            --index;
        }
        Gui.Enabled = index < athleteCount - 1;
        if (Gui.Button(new Rect(908f, 324f, 76f, 132f), string.Empty, RightArrowStyle))
        {
            controller.PlayClick();
            ++index;
        }
        Gui.Enabled = enabled;

        if (athleteCount == 0)
            return;
        if (!Gui.ImageButton(new Rect(512f - pictureWidth / 2f, 184.8f, pictureWidth, pictureHeight), pictures[index], PictureStyle))
            return;
        controller.PlayClick();
        Choose(controller, profiles[index]);
    }

    void Choose(IMainMenu controller, PlayerProfile profile)
    {
        GameSession session = GameSession.Instance;
        switch (session.GameMode)
        {
        case GameModeEnum.SinglePlayer:
            session.PlayerOneProfile = profile;
            controller.SelectOption(MainMenu.MenuOption.StartEvent);
            break;
        case GameModeEnum.SharedDevice:
            if (playersChosen == 1)
            {
                session.PlayerTwoProfile = profile;
                controller.SelectOption(MainMenu.MenuOption.StartEvent);
                break;
            }
            session.PlayerOneProfile = profile;
            ++playersChosen;
            prompt = SecondPlayerPrompt;
            break;
        case GameModeEnum.TwoDevices:
            if (session.NetworkTurn == 0)
                session.PlayerOneProfile = profile;
            else if (session.NetworkTurn == 1)
                session.PlayerTwoProfile = profile;
            else
                throw new ArgumentException(BadTurnMessage);
            controller.LobbyStep = 3;
            controller.SelectOption(MainMenu.MenuOption.Lobby);
            break;
        }
    }
}
