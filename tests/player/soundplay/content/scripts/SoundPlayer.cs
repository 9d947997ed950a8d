// In its first update: starts the left source at once and the right one with a delay of 44100
// samples at 44100 Hz, and plays the quiet clip at a point. Then prints, each frame, whether the
// point's temporary game object is still there.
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
            AudioClip quiet = Clip("quiet");
            AudioSource.PlayClipAtPoint(quiet, new Vector3(1, 2, 3), 0.25f);
            AudioSource source = GameObject.Find(OneShotName).audio;
            Console.WriteLine("at point: clip " + source.clip.name + ", length " + quiet.length + ", volume " +
                              source.volume + ", position " + source.transform.position + ", playing " +
                              source.isPlaying + " at " + Time.time.ToString("0.00"));
            return;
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
