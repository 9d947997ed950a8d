// The generic button-list page: a centred column of buttons, each leading to an option and
// carrying a value (a game mode, a network turn) that the controller's action reads. Reference
// screen 1024 x 768. Main thread only.
using System;
using System.Collections;
using System.Collections.Generic;
using OrvikEngine;

public class MenuButtonList : MonoBehaviour
{
    public const float BusyTime = 0.3f;

    public List<string> labels = new List<string>();
    public List<MainMenu.MenuOption> options = new List<MainMenu.MenuOption>();
    public List<object> values = new List<object>();
    public IMainMenu controller;
    public object chosenValue;
    public int count;
    public int buttonWidth;
    public int buttonHeight;
    public int spacing;
    public int left;
    public int top;
    public MainMenu.MenuOption backOption;
    public bool busy;

    internal MenuGui Gui = new MenuGui();
    // Starts the busy wait; tests replace it.
    internal Action<IEnumerator> RoutineStarter;

    public object ChosenValue { get { return chosenValue; } set { chosenValue = value; } }
    public MainMenu.MenuOption BackOption { get { return backOption; } set { backOption = value; } }

    public void Start()
    {
        if (controller == null)
            controller = (IMainMenu)FindObjectOfType(typeof(MainMenuController));
    }

    public void Rebuild(MainMenu.MenuOption option)
    {
        labels.Clear();
        options.Clear();
        values.Clear();
        if (option == MainMenu.MenuOption.Home)
        {
            buttonWidth = 300;
            buttonHeight = 84;
            spacing = 101;
            top = 264;
        }
        else
        {
            buttonWidth = 326;
            buttonHeight = 91;
            spacing = 144;
            top = 192;
        }
        left = (int)(512f - buttonWidth * 0.5f);
        switch (option)
        {
        case MainMenu.MenuOption.Home:
            AddItem(MainMenuController.PlayLabel, MainMenu.MenuOption.ModeSelect);
            AddItem(MainMenuController.LeaderboardsLabel, MainMenu.MenuOption.Leaderboards);
            AddItem(MainMenuController.AchievementsLabel, MainMenu.MenuOption.Achievements);
            AddItem(MainMenuController.OptionsLabel, MainMenu.MenuOption.Options);
            AddItem(MainMenuController.CreditsLabel, MainMenu.MenuOption.Credits);
            backOption = MainMenu.MenuOption.None;
            break;
        case MainMenu.MenuOption.ModeSelect:
            AddItem(MainMenuController.SinglePlayerLabel, MainMenu.MenuOption.PlayTypeSelect, (int)GameModeEnum.SinglePlayer);
            AddItem(MainMenuController.SharedDeviceLabel, MainMenu.MenuOption.PlayTypeSelect, (int)GameModeEnum.SharedDevice);
            AddItem(MainMenuController.TwoDevicesLabel, MainMenu.MenuOption.TwoDeviceSetup, (int)GameModeEnum.TwoDevices);
            // Five home buttons fill the home page, so a saved game is offered here.
            if (MainMenuController.ResumeMarked())
                AddItem(MainMenuController.ResumeLabel, MainMenu.MenuOption.ResumeGame);
            backOption = MainMenu.MenuOption.Home;
            break;
        case MainMenu.MenuOption.PlayTypeSelect:
            AddItem(MainMenuController.SingleEventLabel, MainMenu.MenuOption.EventSelect);
            AddItem(MainMenuController.CompetitionLabel, MainMenu.MenuOption.CompetitionSetup);
            backOption = MainMenu.MenuOption.ModeSelect;
            break;
        case MainMenu.MenuOption.TwoDeviceSetup:
            AddItem(MainMenuController.ThisDeviceFirstLabel, MainMenu.MenuOption.PeerPicker, 0);
            AddItem(MainMenuController.OtherDeviceFirstLabel, MainMenu.MenuOption.PeerPicker, 1);
            // The page frame draws this page's back button.
            backOption = MainMenu.MenuOption.None;
            break;
        }
        count = labels.Count;
    }

    public void AddItem(string label, MainMenu.MenuOption option)
    {
        AddItem(label, option, null);
    }

    public void AddItem(string label, MainMenu.MenuOption option, object value)
    {
        labels.Add(label);
        options.Add(option);
        values.Add(value);
    }

    public void DrawPage()
    {
        if (backOption != MainMenu.MenuOption.None)
            controller.MenuButton(backOption);
        for (int i = 0; i < count; ++i)
        {
            Rect place = new Rect(left, top + i * spacing, buttonWidth, buttonHeight);
            if (!Gui.Button(place, labels[i], MainMenuController.ListButtonStyle))
                continue;
            StartBusy();
            controller.PlayClick();
            chosenValue = values[i];
            controller.SelectOption(options[i]);
        }
    }

    void StartBusy()
    {
        if (RoutineStarter != null)
            RoutineStarter(BusyWait());
        else
            StartCoroutine(BusyWait());
    }

    IEnumerator BusyWait()
    {
        busy = true;
        yield return new WaitForSeconds(BusyTime);
        busy = false;
    }
}
