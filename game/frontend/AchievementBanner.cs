// The banner shown when the game service confirms an achievement: its picture (the object's GUI
// texture, 510 x 202 pixels) slides in from the left edge over a second, stays three seconds,
// slides out and the banner's object is destroyed. Its text, drawn in the skin's message style,
// slides with the picture. Main thread only.
using System;
using System.Collections;
using OrvikEngine;

public class AchievementBanner : MonoBehaviour
{
    public const string MessageStyle = "message";
    public const float Width = 510f;
    public const float Height = 202f;
    // How far the picture comes in from its hidden place left of the screen.
    const float kTravel = 426f;
    const float kPictureY = 360f;
    const float kTextY = 247f;
    const float kHoldSeconds = 3.0f;

    public GUISkin skin;
    public string text = GameCenterReporter.BannerHeading + "\n" + GameCenterReporter.BannerDefault;
    public float progress;

    // The frame's length and the GUI pass's label; tests give their own.
    internal Func<float> frameTime = () => Time.deltaTime;
    internal Action<Rect, string> drawText = (position, shown) => GUI.Label(position, shown, GUIStyle.FromName(MessageStyle));

    GUITexture m_Picture;

    public void Start()
    {
        m_Picture = (GUITexture)GetComponent(typeof(GUITexture));
        if (m_Picture == null)
            GameLog.Print("Achievement banner: " + name + " has no picture; only the text slides");
        GameClock.Current.StartRoutine(this, Animate());
    }

    // Slides in, holds, slides out; progress stays within 0 and 1 so that picture and text meet
    // their end places exactly.
    public IEnumerator Animate()
    {
        PlacePicture();
        while (progress < 1f)
        {
            yield return null;
            progress = Math.Min(progress + frameTime(), 1f);
            PlacePicture();
        }
        yield return GameClock.Current.WaitSeconds(kHoldSeconds);
        while (progress > 0f)
        {
            yield return null;
            progress = Math.Max(progress - frameTime(), 0f);
            PlacePicture();
        }
        Destroy(gameObject);
    }

    public void OnGUI()
    {
        if (skin != null)
            GUI.SetSkin(skin);
        drawText(new Rect(X(), kTextY, Width, Height), text);
    }

    // The left edge of picture and text now.
    public float X()
    {
        return -Width + kTravel * progress;
    }

    void PlacePicture()
    {
        if (m_Picture != null)
            m_Picture.pixelInset = new Rect(X(), kPictureY, Width, Height);
    }
}
