// The competition set-up page: ten event toggles in two columns; five chosen disable the rest
// and show the confirm button. The chosen order is the programme's. Reference screen 1024 x 768.
// Main thread only.
using System.Collections.Generic;
using OrvikEngine;

public class CompetitionSetupMenu : MonoBehaviour
{
    public const int ProgrammeLength = 5;
    // A toggle in a font that fits the longest discipline name beside the order number.
    public const string ToggleStyle = "MenuEventToggle";
    public const string NumberStyle = "MenuNumber";
    public const string ConfirmStyle = "MenuConfirm";
    public const string ConfirmLabel = "Start";

    static readonly EventEnum[] s_Order = {
        EventEnum.Highjump, EventEnum.FifteenHundred, EventEnum.Longjump, EventEnum.Javelin,
        EventEnum.HundredMetres, EventEnum.Discus, EventEnum.Shotput, EventEnum.FourHundred,
        EventEnum.Hurdles, EventEnum.Polevault,
    };

    public IMainMenu controller;
    public List<EventEnum> programme = new List<EventEnum>();
    public List<Texture> onPictures = new List<Texture>();
    public List<Texture> offPictures = new List<Texture>();
    public List<EventEnum> allEvents = new List<EventEnum>();
    public List<string> names = new List<string>();
    public int rows = 5;
    public int columns = 2;

    internal MenuGui Gui = new MenuGui();

    public void Start()
    {
        if (controller == null)
            controller = (IMainMenu)FindObjectOfType(typeof(MainMenuController));
        FillEvents();
    }

    internal void FillEvents()
    {
        allEvents.Clear();
        names.Clear();
        foreach (EventEnum gameEvent in s_Order)
        {
            allEvents.Add(gameEvent);
            names.Add(PrefsConvert.EventDisplayName(gameEvent));
        }
    }

    public bool IsComplete { get { return programme.Count == ProgrammeLength; } }

    // True in the pass in which the complete programme is confirmed.
    public bool DrawPage()
    {
        int k = 0;
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < columns; ++column, ++k)
            {
                if (k >= allEvents.Count)
                    break;
                EventEnum gameEvent = allEvents[k];
                bool wasSelected = programme.Contains(gameEvent);
                bool enabled = Gui.Enabled;
                Gui.Enabled = !(IsComplete && !wasSelected);
                bool now = Gui.Toggle(new Rect(213f + 320f * column, 204f + 108f * row, 256f, 64f), wasSelected,
                                      names[k], ToggleStyle);
                if (now && !wasSelected)
                {
                    controller.PlayClick();
                    programme.Add(gameEvent);
                }
                else if (!now && wasSelected)
                {
                    controller.PlayClick();
                    programme.Remove(gameEvent);
                }
                if (wasSelected && programme.Contains(gameEvent))
                    Gui.Label(new Rect(226f + 320f * column, 209f + 108f * row, 32f, 32f),
                              (programme.IndexOf(gameEvent) + 1).ToString(System.Globalization.CultureInfo.InvariantCulture),
                              NumberStyle);
                Gui.Enabled = enabled;
            }
        }
        if (IsComplete && Gui.Button(new Rect(768f, 592f, 256f, 128f), ConfirmLabel, ConfirmStyle))
            return true;
        controller.MenuButton(MainMenu.MenuOption.PlayTypeSelect);
        return false;
    }
}
