// A button list whose large buttons lie along a touch-scrolled row (or column). The menu builds
// MenuButtonList instead; this variant is kept for pages that want the scrolled layout.
// Reference screen 1024 x 768. Main thread only.
using System;
using System.Collections;
using System.Collections.Generic;
using OrvikEngine;

public class ScrollingMenuButtonList : TouchScrollView
{
    public const float ButtonWidth = 438f;
    public const float ButtonHeight = 156f;
    public const string GroupStyle = "MenuScrollGroup";
    public const string ButtonStyle = "MenuScrollButton";
    public const string TwoDevicesLabel = "Play on two devices";

    public List<string> labels = new List<string>();
    public List<MainMenu.MenuOption> options = new List<MainMenu.MenuOption>();
    public List<object> values = new List<object>();
    public object chosenValue;
    public int count;
    public Rect groupRect;
    public float buttonX;
    public float buttonY;
    public MainMenu.MenuOption backOption;
    public bool busy;

    internal MenuGui Gui = new MenuGui();
    internal Action<IEnumerator> BusyStarter;

    public ScrollingMenuButtonList()
    {
        groupRect = new Rect(0f, 360f, 1024f, 528f);
    }

    public object ChosenValue { get { return chosenValue; } set { chosenValue = value; } }
    public MainMenu.MenuOption BackOption { get { return backOption; } set { backOption = value; } }
    public bool Busy { get { return busy; } set { busy = value; } }

    IMainMenu Controller { get { return Menu as IMainMenu; } }

    public override void Start()
    {
        ApplyScrollSettings();
        base.Start();
    }

    internal void ApplyScrollSettings()
    {
        Axis = 1;
        TouchArea = new Rect(0f, 0f, 1024f, 768f);
        MaxPosition = ButtonWidth / 2f;
        MinPosition = ButtonWidth / 2f - (count - 2) * ButtonWidth;
        Step = 4.26f;
        Spacing = 63.9f;
    }

    public void Rebuild(MainMenu.MenuOption option)
    {
        labels.Clear();
        options.Clear();
        values.Clear();
        Page = (int)option;
        Position = 0f;
        Velocity = 0f;
        switch (option)
        {
        case MainMenu.MenuOption.Home:
            AddItem(MainMenuController.PlayLabel, MainMenu.MenuOption.ModeSelect);
            AddItem(MainMenuController.LeaderboardsLabel, MainMenu.MenuOption.Leaderboards);
            AddItem(MainMenuController.OptionsLabel, MainMenu.MenuOption.Options);
            AddItem(MainMenuController.CreditsLabel, MainMenu.MenuOption.Credits);
            backOption = MainMenu.MenuOption.None;
            break;
        case MainMenu.MenuOption.StartEvent:
        case MainMenu.MenuOption.ResumeGame:
        case MainMenu.MenuOption.Leaderboards:
            AddItem(MainMenuController.SingleEventLabel, MainMenu.MenuOption.BestResults);
            AddItem(MainMenuController.CompetitionLabel, MainMenu.MenuOption.HighScores);
            backOption = MainMenu.MenuOption.Home;
            break;
        case MainMenu.MenuOption.Unused:
        case MainMenu.MenuOption.AthleteSelect:
        case MainMenu.MenuOption.ModeSelect:
            AddItem(MainMenuController.SinglePlayerLabel, MainMenu.MenuOption.PlayTypeSelect, (int)GameModeEnum.SinglePlayer);
            AddItem(MainMenuController.SharedDeviceLabel, MainMenu.MenuOption.PlayTypeSelect, (int)GameModeEnum.SharedDevice);
            AddItem(TwoDevicesLabel, MainMenu.MenuOption.TwoDeviceSetup, (int)GameModeEnum.TwoDevices);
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
            break;
        }
        count = labels.Count;
        float pitch = ButtonWidth + Spacing;
        MinPosition = -pitch * 0.5f - pitch * (count - 1);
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
        IMainMenu controller = Controller;
        if (backOption != MainMenu.MenuOption.None)
            controller.MenuButton(backOption);
        Gui.BeginGroup(groupRect, GroupStyle);
        for (int i = 0; i < count; ++i)
        {
            if (Axis == 1)
            {
                buttonX = 293f + (ButtonWidth + Spacing) * i + Position;
                buttonY = 0f;
            }
            else
            {
                buttonX = 0f;
                buttonY = (ButtonHeight + Spacing) * i + Position;
            }
            if (!Gui.Button(new Rect(buttonX, buttonY, ButtonWidth, ButtonHeight), labels[i], ButtonStyle))
                continue;
            if (BusyStarter != null)
                BusyStarter(BusyWait());
            else
                StartCoroutine(BusyWait());
            controller.PlayClick();
            chosenValue = values[i];
            controller.SelectOption(options[i]);
        }
        Gui.EndGroup();
    }

    // Kept for pages that call it when they open; nothing to do here.
    public void Refresh()
    {
    }

    IEnumerator BusyWait()
    {
        busy = true;
        yield return new WaitForSeconds(MenuButtonList.BusyTime);
        busy = false;
    }
}
