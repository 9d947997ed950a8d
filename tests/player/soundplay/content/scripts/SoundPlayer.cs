// In its first update: starts the left source at once and the right one with a delay of 44100
// samples at 44100 Hz, plays a clip without a sound and no clip at points, then the quiet clip.
// Then prints, each frame, whether the points' temporary game objects are still there.
using System;
using OrvikEngine;
using Object = OrvikEngine.Object;

public class SoundPlayer : MonoBehaviour
{
    const string OneShotName = "One shot audio";
    int m_Frames;
    bool m_Gone;

    static AudioClip Clip(string name)
    {
        foreach (Object found in Object.FindObjectsOfTypeIncludingAssets(typeof(AudioClip)))
        {
            if (found.name == name)
                return (AudioClip)found;
        }
        return null;
    }

    void Update()
    {
        ++m_Frames;
        if (m_Frames == 1)
        {
            GameObject.Find("Left").audio.Play();
            GameObject.Find("Right").audio.Play(44100);
            // A clip without a sound, and none at all: nothing plays, and their objects still go.
            AudioSource.PlayClipAtPoint(Clip("silent"), new Vector3(4, 5, 6));
            GameObject silent = GameObject.Find(OneShotName);
            silent.name = "Silent one shot";
            Console.WriteLine("silent at point: length " + Clip("silent").length + ", playing " +
                              silent.audio.isPlaying);
            AudioSource.PlayClipAtPoint(null, new Vector3(0, 0, 0));
            GameObject.Find(OneShotName).name = "Null one shot";
            AudioClip quiet = Clip("quiet");
            AudioSource.PlayClipAtPoint(quiet, new Vector3(1, 2, 3), 0.25f);
            AudioSource source = GameObject.Find(OneShotName).audio;
            Console.WriteLine("at point: clip " + source.clip.name + ", length " + quiet.length + ", volume " +
                              source.volume + ", position " + source.transform.position + ", playing " +
                              source.isPlaying + " at " + Time.time.ToString("0.00"));
            return;
        }
        foreach (string name in new string[] { "Silent one shot", "Null one shot" })
        {
            if (m_Frames < 5 && GameObject.Find(name) != null)
                Console.WriteLine(name + " there in frame " + m_Frames);
        }
        if (!m_Gone && GameObject.Find(OneShotName) == null)
        {
            m_Gone = true;
            Console.WriteLine("one shot gone in frame " + m_Frames + " at " + Time.time.ToString("0.00"));
        }
        else if (!m_Gone)
        {
            Console.WriteLine("one shot there in frame " + m_Frames + " at " + Time.time.ToString("0.00"));
        }
    }
}
