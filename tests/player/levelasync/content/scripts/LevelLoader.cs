// Level 0's behaviour on an object kept across level loads: loads level 1 in the background from
// a coroutine that waits for the load, then checks in the next frame what survived and quits.
using System;
using System.Collections;
using System.Globalization;
using OrvikEngine;

public class LevelLoader : MonoBehaviour
{
    // A level-0 object nothing keeps.
    public GameObject plain;

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void Start()
    {
        Console.WriteLine("start: level " + Application.loadedLevel + " " + Application.loadedLevelName + " of " +
                          Application.levelCount + ", plain " + (plain != null));
        StartCoroutine(Load());
    }

    void OnLevelWasLoaded(int level)
    {
        Console.WriteLine("level was loaded: " + level);
    }

    IEnumerator Load()
    {
        AsyncOperation load = Application.LoadLevelAsync("Level1");
        // The load runs on the loading thread meanwhile, so the progress may already have moved.
        Console.WriteLine("queued: done " + load.isDone + ", loading " + Application.isLoadingLevel + ", progress " +
                          load.progress.ToString("R", CultureInfo.InvariantCulture));
        int queuedFrame = Time.frameCount;
        yield return load;
        Console.WriteLine("resumed: done " + load.isDone + ", progress " +
                          load.progress.ToString(CultureInfo.InvariantCulture) + ", level " + Application.loadedLevel +
                          " " + Application.loadedLevelName + ", loading " + Application.isLoadingLevel +
                          ", later frame " + (Time.frameCount > queuedFrame));
        load = null;
        yield return null;
        Console.WriteLine("next frame: keeper " + (GameObject.Find("Keeper") == gameObject) + ", active " +
                          gameObject.active + ", plain gone " + (plain == null) + " " +
                          (GameObject.Find("Plain") == null) + ", arrival " + (GameObject.Find("Arrival") != null));
        Application.Quit();
    }
}
