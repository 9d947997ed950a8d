// Prints what the player's application services give a script: console text, preferences kept
// across runs, resources by path, an unknown level, and a quit cancelled in its own frame.
using System;
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

public class AppProbe : MonoBehaviour
{
    int m_Frame;

    void Start()
    {
        Console.Write("[50%]\n");
        if (PlayerPrefs.HasKey("run"))
        {
            Console.WriteLine("second run: " + PlayerPrefs.GetInt("int") + " "
                + PlayerPrefs.GetFloat("float").ToString(CultureInfo.InvariantCulture) + " " + PlayerPrefs.GetString("text"));
        }
        else
        {
            PlayerPrefs.SetInt("int", 7);
            PlayerPrefs.SetFloat("float", 2.5f);
            PlayerPrefs.SetString("text", "hello");
            PlayerPrefs.SetInt("run", 1);
            Console.WriteLine("first run stored");
        }

        OrvikEngine.Object thing = Resources.Load("FOLDER/THING");
        Console.WriteLine("load: " + (thing == null ? "null" : thing.name));
        List<string> names = new List<string>();
        foreach (OrvikEngine.Object found in Resources.LoadAll("folder"))
            names.Add(found.GetType().Name + " " + found.name);
        Console.WriteLine("load all: " + string.Join(", ", names.ToArray()));
        OrvikEngine.Object component = Resources.Load("folder/prefab", typeof(Component));
        Console.WriteLine("as component: " + (component == null ? "null" : component.GetType().Name + " " + component.name));
        TextAsset zero = (TextAsset)Resources.Load("folder/zero", typeof(TextAsset));
        Console.WriteLine("zero: text " + zero.text.Length + " bytes " + zero.bytes.Length);
        Console.WriteLine("unknown level: " + (Application.LoadLevelAsync("no such level") == null ? "null" : "an operation"));
    }

    void Update()
    {
        ++m_Frame;
        if (m_Frame == 2)
        {
            Application.Quit();
            Application.CancelQuit();
            Console.WriteLine("quit cancelled");
        }
        if (m_Frame == 3)
            Console.WriteLine("frame 3 ran");
        if (m_Frame == 4)
        {
            Console.WriteLine("quitting");
            Application.Quit();
        }
        if (m_Frame == 5)
            Console.WriteLine("frame 5 ran");
    }
}
