// Blends two clips by hand and samples them, then plays the looping one and prints its events and
// the arm's position every frame.
using System;
using System.Globalization;
using OrvikEngine;

public class Dancer : MonoBehaviour
{
    Transform m_Arm;

    static string Text(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    void Start()
    {
        m_Arm = transform.GetChild(0);
        Animation dancing = animation;
        AnimationState wave = dancing["Wave"];
        wave.enabled = true;
        wave.normalizedTime = 0.25f;
        wave.weight = 0.5f;
        AnimationState hold = dancing["Hold"];
        hold.enabled = true;
        hold.weight = 0.25f;
        dancing.Sample();
        Console.WriteLine("sampled " + Text(m_Arm.localPosition.x));
        gameObject.SampleAnimation(wave.clip, 0.25f);
        Console.WriteLine("one sample " + Text(m_Arm.localPosition.x));
        dancing.Stop();
        dancing.Play("Wave");
    }

    void OnStep(AnimationEvent step)
    {
        try
        {
            step.floatParameter = 0;
        }
        catch (OrvikException refused)
        {
            Console.WriteLine(refused.Message);
        }
        Console.WriteLine("OnStep " + step.floatParameter.ToString(CultureInfo.InvariantCulture) + " " +
                          step.animationState.name);
    }

    void LateUpdate()
    {
        Console.WriteLine("arm " + Text(m_Arm.localPosition.x));
    }
}
