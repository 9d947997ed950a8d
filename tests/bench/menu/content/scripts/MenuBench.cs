// The event-selection page benchmark: the menu controller on its event page against a bare OnGUI
// drawing the same controls (page picture, title, header picture and text, back button, ten
// discipline buttons) with the same skin, in rounds of 100 frames that alternate which of the two
// is enabled, the order swapped every pair. After 100 frames of warm-up each round's mean frame is
// printed on the real-time clock, then the median of each and their ratio.
using System;
using System.Collections.Generic;
using OrvikEngine;

public class MenuBench : MonoBehaviour
{
    const int kWarmUp = 100;
    const int kRound = 100;
    const int kRounds = 12;

    MainMenuController m_Menu;
    BareEventPage m_Bare;
    int m_Frame;
    float m_RoundStart;
    readonly List<double> m_Page = new List<double>();
    readonly List<double> m_Floor = new List<double>();

    void Start()
    {
        // The menu's screen, as its UI root turns it.
        Screen.orientation = ScreenOrientation.LandscapeLeft;
        GameObject menu = new GameObject("MainMenu");
        menu.AddComponent(typeof(MenuButtonList));
        m_Menu = (MainMenuController)menu.AddComponent(typeof(MainMenuController));
        m_Bare = (BareEventPage)new GameObject("BarePage").AddComponent(typeof(BareEventPage));
        m_Bare.enabled = false;
    }

    // Pairs alternate page-bare and bare-page.
    static bool PageRound(int round)
    {
        return (round % 2 == 0) == ((round / 2) % 2 == 0);
    }

    void Update()
    {
        if (m_Frame == 5)
            m_Menu.SelectOption(MainMenu.MenuOption.EventSelect);
        int sinceWarmUp = m_Frame - kWarmUp;
        if (sinceWarmUp >= 0 && sinceWarmUp % kRound == 0)
        {
            float now = Time.realtimeSinceStartup;
            int round = sinceWarmUp / kRound;
            if (round > 0)
            {
                double mean = (now - m_RoundStart) * 1000.0 / kRound;
                bool page = PageRound(round - 1);
                (page ? m_Page : m_Floor).Add(mean);
                Console.WriteLine("menu bench: round {0} {1} mean frame {2:F4} ms", round, page ? "event page" : "bare OnGUI", mean);
            }
            if (round == kRounds)
            {
                double pageMedian = Median(m_Page), floorMedian = Median(m_Floor);
                Console.WriteLine("menu bench: event page {0:F4} ms, bare OnGUI {1:F4} ms, ratio {2:F3}", pageMedian,
                                  floorMedian, pageMedian / floorMedian);
            }
            else if (round < kRounds)
            {
                bool page = PageRound(round);
                m_Menu.enabled = page;
                m_Bare.enabled = !page;
            }
            m_RoundStart = now;
        }
        ++m_Frame;
    }

    static double Median(List<double> values)
    {
        List<double> sorted = new List<double>(values);
        sorted.Sort();
        int n = sorted.Count;
        return n == 0 ? 0.0 : n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    }
}
