// Asks the player for a name on the on-screen keyboard, waits for it by yielding the keyboard,
// then plays a movie twice over (the second request is ignored); prints what it sees.
using System;
using System.Collections;
using OrvikEngine;

public class KeyboardProbe : MonoBehaviour
{
    iPhoneKeyboard m_Keyboard;
    bool m_Visible;

    void Start()
    {
        m_Keyboard = iPhoneKeyboard.Show("Ann");
        Console.WriteLine("keyboard open: active " + m_Keyboard.active + " visible " + iPhoneKeyboard.visible);
        StartCoroutine(WaitForName());
    }

    void Update()
    {
        if (iPhoneKeyboard.visible == m_Visible)
            return;
        m_Visible = iPhoneKeyboard.visible;
        Rect area = iPhoneKeyboard.area;
        Console.WriteLine("visible " + m_Visible + ": area " + area.X + " " + area.Y + " " + area.Width + " "
            + area.Height + ", text " + m_Keyboard.text);
    }

    IEnumerator WaitForName()
    {
        yield return m_Keyboard;
        Console.WriteLine("keyboard closed: done " + m_Keyboard.done + ", text " + m_Keyboard.text);
        iPhoneUtils.PlayMovie("/movie.mp4", new Color(0, 0, 0, 1));
        iPhoneUtils.PlayMovie("/movie.mp4", new Color(0, 0, 0, 1));
    }

    void OnApplicationPause(bool paused)
    {
        Console.WriteLine("pause " + paused);
    }
}
