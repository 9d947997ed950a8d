// The second image effect of the camera: reports its call as ImageEffectA does.
using System;
using OrvikEngine;

public class ImageEffectB : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Console.WriteLine("frame " + Time.frameCount + " effect B " + EffectIds.Of(source) + " " +
                          EffectIds.Of(destination));
    }
}
