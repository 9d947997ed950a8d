// Lists the text assets in memory, waits for an unused-asset collection by yielding it from a
// coroutine, lists them again and quits. The level's shared assets hold one the script keeps in
// a field and one nothing refers to.
using System;
using System.Collections;
using System.Collections.Generic;
using OrvikEngine;

public class UnloadProbe : MonoBehaviour
{
    public TextAsset kept;

    // Names only: the script keeps no wrapper of what it lists. The script asset (UnloadProbe)
    // is a text asset to scripts as well, kept by the behaviour that runs it.
    static string LoadedTextAssets()
    {
        List<string> names = new List<string>();
        // The engine's default shader is a text asset too, hidden and without a name: not the level's.
        foreach (OrvikEngine.Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
            if (found.name.Length > 0)
                names.Add(found.name);
        names.Sort(StringComparer.Ordinal);
        return string.Join(",", names.ToArray());
    }

    void Start()
    {
        Console.WriteLine("before: " + LoadedTextAssets());
        StartCoroutine(Unload());
    }

    IEnumerator Unload()
    {
        yield return null;
        AsyncOperation unloading = Resources.UnloadUnusedAssets();
        yield return unloading;
        Console.WriteLine("resumed: done " + unloading.isDone + ", kept " + kept.name);
        Console.WriteLine("after: " + LoadedTextAssets());
        // The finished coroutine's enumerator still holds the operation at exit, which the
        // collector may never finalize: shut-down releases it (the sanitizer's leak check).
        Application.Quit();
    }
}
