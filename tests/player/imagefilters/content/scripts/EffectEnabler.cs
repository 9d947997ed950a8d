// Enables both image effects of its game object in frame 7.
using System;
using OrvikEngine;

public class EffectEnabler : MonoBehaviour
{
    void Update()
    {
        if (Time.frameCount != 7)
            return;
        ((Behaviour)GetComponent(typeof(ImageEffectA))).enabled = true;
        ((Behaviour)GetComponent(typeof(ImageEffectB))).enabled = true;
    }
}
