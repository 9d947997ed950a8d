// The first scene's behaviour: keeps the on-screen keyboard from turning, covers the screen with
// the loading picture and, once that picture has been drawn, loads the menu scene in the
// background. The load replaces this scene, picture and all. Main thread only.
using System;
using OrvikEngine;

public class StartupLoader : MonoBehaviour
{
    public Texture picture;
    public bool pictureShown;

    bool m_LoadRequested;

    // The GUI pass's draw call; tests record the draws here.
    internal Action<Rect, Texture> drawPicture = GUI.DrawTexture;

    public void Start()
    {
        iPhoneKeyboard.autorotateToPortrait = false;
        iPhoneKeyboard.autorotateToPortraitUpsideDown = false;
        iPhoneKeyboard.autorotateToLandscapeRight = false;
        iPhoneKeyboard.autorotateToLandscapeLeft = false;
    }

    public void OnGUI()
    {
        // Without a picture the screen stays as it is, but the menu still loads.
        if (picture != null)
            drawPicture(new Rect(0f, 0f, Screen.width, Screen.height), picture);
        pictureShown = true;
    }

    // Waits for the picture so the load's stall happens behind it, and asks only once.
    public void Update()
    {
        if (!pictureShown || m_LoadRequested)
            return;
        m_LoadRequested = true;
        SceneLoader.LoadLevelAsync(GameFlowController.MenuSceneName);
    }
}
