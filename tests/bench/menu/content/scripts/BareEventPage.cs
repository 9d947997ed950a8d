// The event-selection page's controls drawn by a bare OnGUI: the menu skin's styles looked up once,
// the rectangles and texts of the controller's event page, the first press ending the buttons.
using OrvikEngine;

public class BareEventPage : MonoBehaviour
{
    static readonly string[] s_Names = { "High Jump", "1500 Metres", "Long Jump", "Javelin Throw", "100 Metres",
                                         "Discus Throw", "Shot Put", "400 Metres", "110 Metres Hurdles", "Pole Vault" };

    GUISkin m_Skin;
    Texture m_Page, m_Header;
    GUIStyle m_Title, m_HeaderText, m_Back, m_Button;
    public int pressed = -1;

    void Start()
    {
        m_Skin = (GUISkin)Resources.Load(ContentNames.MenuSkin);
        m_Page = (Texture)Resources.Load(MainMenuController.PageBackgroundPath);
        m_Header = (Texture)Resources.Load(MainMenuController.HeaderPicturePath);
        m_Title = m_Skin.GetStyle(MainMenuController.TitleStyleName);
        m_HeaderText = m_Skin.GetStyle(MainMenuController.HeaderStyle);
        m_Back = m_Skin.GetStyle(MainMenuController.BackButtonStyle);
        m_Button = m_Skin.GetStyle(MainMenuController.EventButtonStyle);
    }

    void OnGUI()
    {
        GUI.SetSkin(m_Skin);
        GUI.DrawTexture(new Rect(0f, 0f, 1024f, 768f), m_Page);
        GUI.Label(new Rect(319.5f, 34f, 426f, 240f), "Single event", m_Title);
        GUI.DrawTexture(new Rect(406.5f, 108f, 211f, 74f), m_Header);
        GUI.Label(new Rect(448.1f, 125f, 127.8f, 48f), "Choose an event", m_HeaderText);
        GUI.Button(new Rect(10.65f, 628f, 137f, 119f), string.Empty, m_Back);
        for (int i = 0; i < s_Names.Length; ++i)
        {
            Rect place = new Rect(i % 2 == 0 ? 213f : 532.5f, 204f + 108f * (i / 2), 256f, 64f);
            if (GUI.Button(place, s_Names[i], m_Button))
            {
                pressed = i;
                break;
            }
        }
    }
}
