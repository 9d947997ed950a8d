// A diagnostic frame-rate display in the object's GUI text: the mean of the per-frame rates over
// each interval, coloured red below 10, yellow below 30 and green from 30. Main thread only.
using OrvikEngine;

public class FpsCounter : MonoBehaviour
{
    public const string RateFormat = "{0:F2} FPS";

    public float interval = 0.5f;
    public float accumulated;
    public int frames;
    public float timeLeft;

    public void Start()
    {
        if (guiText == null)
        {
            Debug.ReportMessage("FpsCounter needs a GUI text on its object");
            enabled = false;
            return;
        }
        timeLeft = interval;
    }

    public void Update()
    {
        Step(Time.deltaTime, Time.timeScale);
    }

    // One frame of the given length; tests step it with known frame times.
    internal void Step(float deltaTime, float timeScale)
    {
        // A frame in which no time passed (a paused game) has no rate; it would make the mean
        // infinite or NaN for the whole interval.
        if (!(deltaTime > 0f))
            return;
        timeLeft -= deltaTime;
        accumulated += timeScale / deltaTime;
        ++frames;
        if (timeLeft > 0f)
            return;

        float rate = accumulated / frames;
        GUIText text = guiText;
        if (text != null)
        {
            text.text = string.Format(RateFormat, rate);
            Material material = text.material;
            if (material != null)
                material.color = RateColour(rate);
        }
        timeLeft = interval;
        accumulated = 0f;
        frames = 0;
    }

    internal static Color RateColour(float rate)
    {
        if (rate < 10f)
            return Color.Red;
        if (rate < 30f)
            return Color.Yellow;
        return Color.Green;
    }
}
