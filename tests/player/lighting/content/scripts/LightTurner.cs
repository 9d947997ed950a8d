// Turns its light 60 degrees about y once, in frame 4, before that frame renders.
using OrvikEngine;

public class LightTurner : MonoBehaviour
{
    void Update()
    {
        if (Time.frameCount == 4)
            transform.Rotate(0.0f, 60.0f, 0.0f);
    }
}
