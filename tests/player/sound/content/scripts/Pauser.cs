// Pauses all sound in the sixth frame and prints what the source and the listener report.
using System;
using OrvikEngine;

public class Pauser : MonoBehaviour
{
    int m_Frames;

    void Update()
    {
        ++m_Frames;
        if (m_Frames == 6)
        {
            AudioListener.pause = true;
            Console.WriteLine("paused in frame 6; playing " + audio.isPlaying + ", clip " + audio.clip.name);
        }
    }
}
