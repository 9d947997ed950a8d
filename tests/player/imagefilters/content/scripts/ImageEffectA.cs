// An image effect that only reports its call: frame, name and both textures' instance IDs (0 for
// the screen).
using System;
using OrvikEngine;

public class ImageEffectA : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Console.WriteLine("frame " + Time.frameCount + " effect A " + EffectIds.Of(source) + " " +
                          EffectIds.Of(destination));
    }
}

public static class EffectIds
{
    public static int Of(RenderTexture texture)
    {
        return (object)texture == null ? 0 : texture.GetInstanceID();
    }
}
