// The records pages: the stored best results of one discipline (arrows step through the ten)
// and the competition high scores. Reference screen 1024 x 768. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

public class RecordsMenu : MonoBehaviour
{
    public const string BestResultFormat = "{0}  {1}  {2}";
    public const string HighScoreFormat = "{0}  {1}";
    public const string HeadingStyle = "MenuHeading";
    public const string RecordsStyle = "MenuRecords";
    public const string BadRankMessage = "A records table has ten ranks";
    static readonly string[] s_Ranks = { "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th" };

    public IMainMenu controller;
    public List<string> lines = new List<string>();
    public EventEnum selectedEvent;

    internal MenuGui Gui = new MenuGui();

    public void Start()
    {
        if (controller == null)
            controller = (IMainMenu)FindObjectOfType(typeof(MainMenuController));
    }

    public static string RankText(int rank)
    {
        if (rank < 0 || rank >= s_Ranks.Length)
            throw new ArgumentException(BadRankMessage);
        return s_Ranks[rank];
    }

    public void LoadBestResults()
    {
        lines.Clear();
        List<HighScoreEntry> table = SaveGame.LoadHighScores(selectedEvent);
        for (int i = 0; i < table.Count; ++i)
            lines.Add(string.Format(CultureInfo.InvariantCulture, BestResultFormat, RankText(i), table[i].Points, table[i].Detail));
    }

    public void LoadHighScores()
    {
        lines.Clear();
        List<HighScoreEntry> table = SaveGame.LoadCompetitionScores();
        for (int i = 0; i < table.Count; ++i)
            lines.Add(string.Format(CultureInfo.InvariantCulture, HighScoreFormat, RankText(i), table[i].Points));
    }

    public void SetEvent(EventEnum gameEvent)
    {
        selectedEvent = gameEvent;
        LoadBestResults();
    }

    public void DrawBestResults()
    {
        Gui.Label(new Rect(448.1f, 168f, 127.8f, 48f), PrefsConvert.EventDisplayName(selectedEvent), HeadingStyle);
        bool enabled = Gui.Enabled;
        Gui.Enabled = selectedEvent > EventEnum.Highjump;
        if (Gui.Button(new Rect(40f, 324f, 76f, 132f), string.Empty, AthleteSelectMenu.LeftArrowStyle))
        {
            controller.PlayClick();
            SetEvent(selectedEvent - 1);
        }
        Gui.Enabled = selectedEvent < EventEnum.Polevault;
        if (Gui.Button(new Rect(908f, 324f, 76f, 132f), string.Empty, AthleteSelectMenu.RightArrowStyle))
        {
            controller.PlayClick();
            SetEvent(selectedEvent + 1);
        }
        Gui.Enabled = enabled;
        for (int i = 0; i < lines.Count; ++i)
            Gui.Label(new Rect(255.6f, 240f + 48f * i, 127.8f, 48f), lines[i], RecordsStyle);
    }

    public void DrawHighScores()
    {
        for (int i = 0; i < lines.Count; ++i)
            Gui.Label(new Rect(260f, 228f + 48f * i, 127.8f, 48f), lines[i], RecordsStyle);
    }
}
