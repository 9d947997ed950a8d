// The touch input of a running discipline. Before the start (athlete states 1 and 2) the summed
// rightward movement of every touch makes the start swipe; during the race (states 3 and 4) the
// first touch of each frame is followed as a stroke, and a stroke dragged downwards by more than
// 60 pixels and lifted is reported with its length and duration. A discipline names its
// controller and may act on jump strokes (an upward flick in one frame marks a stroke so).
// Main thread only: the controller's handlers run inside this component's update.
using System;
using System.Collections.Generic;
using OrvikEngine;

public abstract class RunningInputManager : TouchInputBase
{
    // Pixels of rightward movement that complete the start swipe.
    public const float SwipeLength = 426.0f;
    // Pixels of downward movement a stroke needs to count.
    public const float MinStrokeLength = 60.0f;
    // Pixels of upward movement in one frame that make a stroke a jump.
    public const float JumpFlick = 36.0f;

    // One finger followed from touch-down to lift. Movements are summed negated: distance grows
    // as the finger moves down (screen y grows upwards), lateral as it moves left.
    public class Stroke
    {
        public int fingerId;
        public float lateral;
        public float distance;
        // Game seconds at touch-down.
        public float startTime;
        public bool isJump;

        public Stroke(int fingerId, float startTime)
        {
            this.fingerId = fingerId;
            this.startTime = startTime;
        }
    }

    readonly Dictionary<int, Stroke> m_Strokes = new Dictionary<int, Stroke>();

    public event Action StartSwiped;
    // Distance in pixels, duration in seconds.
    public event Action<float, float> StrokeMeasured;

    // Strokes in progress by finger ID. A stroke whose touch ended while another finger was
    // first in the frame's list stays here until its finger ID begins a new touch.
    public Dictionary<int, Stroke> strokes { get { return m_Strokes; } }

    // Rightward pixels summed since the last start swipe; it never decays.
    public float swipeSum { get; private set; }

    public virtual void Start()
    {
        Flow = SceneLocator.FindGameFlow();
        FindController();
    }

    // The discipline's controller, looked up once at start; null leaves the input idle.
    protected abstract void FindController();

    // The local athlete's state as a number; -1 without a controller.
    protected abstract int AthleteState();

    // A jump stroke ended; disciplines without jumps ignore it.
    protected virtual void OnJumpStroke(Stroke stroke)
    {
    }

    public override void HandleActionInput()
    {
        ProcessInput();
    }

    // The running events' gestures, once a frame while the attempt is in action.
    public void ProcessInput()
    {
        int state = AthleteState();
        if (state == 1 || state == 2)
            TrackTouches();
        else if (state == 3 || state == 4)
            UpdateStrokes();
    }

    // The start swipe: rightward movement of all touches, in list order, adds up across frames
    // and fingers. Without a listener the sum keeps growing, so the next rightward movement after
    // one subscribes completes the swipe.
    public void TrackTouches()
    {
        ITouchSource source = TouchSource.Current;
        int count = source.TouchCount;
        if (Flow != null && Flow.Settling)
            return;
        for (int i = 0; i < count; ++i)
        {
            TouchSample touch = source.GetTouch(i);
            if (!(touch.DeltaX > 0.0f))
                continue;
            swipeSum += touch.DeltaX;
            Action handler = StartSwiped;
            if (swipeSum > SwipeLength && handler != null)
            {
                handler();
                swipeSum = 0.0f;
            }
        }
    }

    // The running stroke: only the first touch of the frame is followed, and only the movement
    // of its Moved frames counts.
    public void UpdateStrokes()
    {
        ITouchSource source = TouchSource.Current;
        if (source.TouchCount < 1)
            return;
        TouchSample touch = source.GetTouches()[0];
        Stroke stroke;
        switch (touch.Phase)
        {
        case TouchPhase.Began:
            // A stroke left behind under this finger ID belongs to a touch that is gone.
            m_Strokes[touch.FingerId] = new Stroke(touch.FingerId, source.Time);
            break;
        case TouchPhase.Moved:
            if (!m_Strokes.TryGetValue(touch.FingerId, out stroke))
                break;
            if (touch.DeltaY > JumpFlick)
                stroke.isJump = true;
            stroke.lateral -= touch.DeltaX;
            stroke.distance -= touch.DeltaY;
            break;
        case TouchPhase.Ended:
            if (!m_Strokes.TryGetValue(touch.FingerId, out stroke))
                break;
            m_Strokes.Remove(touch.FingerId);
            if (stroke.isJump)
            {
                OnJumpStroke(stroke);
                break;
            }
            Action<float, float> handler = StrokeMeasured;
            if (stroke.distance > MinStrokeLength && handler != null)
                handler(stroke.distance, (float)((double)source.Time - stroke.startTime));
            break;
        case TouchPhase.Canceled:
            m_Strokes.Remove(touch.FingerId);
            break;
        }
    }
}
