// The options page's GUI part: the instructions flag as two exclusive toggles and the two volume
// sliders. Its groups are placed from the real screen size. Main thread only.
using OrvikEngine;

public class OptionsPage : MonoBehaviour
{
    public const string InstructionsHeading = "Instructions";
    public const string OnLabel = "On";
    public const string OffLabel = "Off";
    public const string SoundHeading = "Sound";
    public const string MusicLabel = "Music";
    public const string EffectsLabel = "Effects";
    public const string ToggleStyle = "MenuToggle";
    public const string SliderFrameStyle = "MenuSliderFrame";
    public const string SliderStyle = "MenuSlider";
    public const string ThumbStyle = "MenuSliderThumb";
    // The sound section's heading box lies between the sound sprites' rows (y 115 to 225) and the
    // music slider (from y 250): its text is set smaller in the box's top right, clear of both.
    public const string SoundHeadingStyle = "MenuSoundHeading";

    public IMainMenu controller;

    internal MenuGui Gui = new MenuGui();

    public void Start()
    {
        if (controller == null)
            controller = (IMainMenu)FindObjectOfType(typeof(MainMenuController));
    }

    public void DrawPage()
    {
        GameSettings settings = GameSettings.Instance;
        float width = Gui.ScreenWidth;
        float height = Gui.ScreenHeight;

        Gui.BeginGroup(new Rect(0f, height / 2f, width, height / 2f), null);
        Gui.Label(new Rect(412f, 80f, 200f, 100f), InstructionsHeading, RecordsMenu.HeadingStyle);
        bool shown = settings.ShowInstructions;
        bool on = Gui.Toggle(new Rect(384f, 160f, 256f, 64f), shown, OnLabel, ToggleStyle);
        bool off = Gui.Toggle(new Rect(384f, 260f, 256f, 64f), !shown, OffLabel, ToggleStyle);
        if (on && !shown)
        {
            settings.ShowInstructions = true;
            controller.PlayClick();
        }
        else if (off && shown)
        {
            settings.ShowInstructions = false;
            controller.PlayClick();
        }
        Gui.EndGroup();

        Gui.BeginGroup(new Rect(0f, 100f, width, height / 2f), null);
        Gui.Label(new Rect(412f, 80f, 200f, 100f), SoundHeading, SoundHeadingStyle);
        Gui.Label(new Rect(250f, 150f, 200f, 100f), MusicLabel, RecordsMenu.HeadingStyle);
        Gui.Box(new Rect(505f, 170f, 275f, 56f), SliderFrameStyle);
        settings.SetMusicVolume(Gui.HorizontalSlider(new Rect(505f, 150f, 275f, 56f), settings.MusicVolume, 0f, 1f,
                                                     SliderStyle, ThumbStyle));
        Gui.Label(new Rect(250f, 240f, 207f, 100f), EffectsLabel, RecordsMenu.HeadingStyle);
        Gui.Box(new Rect(505f, 260f, 275f, 56f), SliderFrameStyle);
        settings.SetEffectsVolume(Gui.HorizontalSlider(new Rect(505f, 240f, 275f, 56f), settings.EffectsVolume, 0f, 1f,
                                                       SliderStyle, ThumbStyle));
        Gui.EndGroup();
    }
}
