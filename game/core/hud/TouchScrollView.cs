// The base of the menu pages that scroll a row or column of large items with a finger: follows
// one finger while it is down, keeps the release movement as momentum that decays each frame,
// lets the position run at most 20 units past either end, and once the motion dies down eases it
// to the nearest multiple of the item pitch. Only active while the menu shows its page.
// Reference-screen units (1024 x 768). Main thread only; the drag is an engine coroutine.
using System;
using System.Collections;
using OrvikEngine;
using Object = OrvikEngine.Object;

public class TouchScrollView : MonoBehaviour
{
    public const string DragRoutineName = "TouchDragRoutine";
    public const float ItemWidth = 438f;
    public const float Overscroll = 20f;
    const float MomentumDecay = 0.86f;
    const float SmallestSnapStep = 0.4f;
    const float SnapSpeedFactor = 5f;
    const string BadAxisMessage = "TouchScrollView: axis must be 1 (horizontal) or 2 (vertical)";

    // One touch as the view reads it.
    internal struct ScrollTouch
    {
        public int FingerId;
        public TouchPhase Phase;
        public Vector2 Position;
        public Vector2 Delta;

        public ScrollTouch(int fingerId, TouchPhase phase, Vector2 position, Vector2 delta)
        {
            FingerId = fingerId;
            Phase = phase;
            Position = position;
            Delta = delta;
        }
    }

    public IMenuPages Menu;
    public int Page;
    public int Axis = 1;
    public float Position;
    public Rect TouchArea = new Rect(0, 0, 1024, 768);
    public int FingerId;
    public bool Dragging;
    public float MinPosition;
    public float MaxPosition;
    public float Step;
    public float Spacing;
    public float Velocity;

    // Where the touches and the drag routine come from; tests replace them.
    internal Func<ScrollTouch[]> TouchSource = CurrentTouches;
    internal Action<string> RoutineStarter;
    internal Action<string> RoutineStopper;

    public virtual void Start()
    {
        foreach (Object found in FindObjectsOfType(typeof(MonoBehaviour)))
        {
            IMenuPages menu = found as IMenuPages;
            if (menu != null)
            {
                Menu = menu;
                return;
            }
        }
        Menu = null;
    }

    public virtual void Update()
    {
        if (Menu == null || Menu.CurrentPage != Page)
            return;
        foreach (ScrollTouch touch in TouchSource())
        {
            if (!Dragging)
            {
                if (touch.Phase == TouchPhase.Began && TouchArea.Contains(touch.Position))
                {
                    Dragging = true;
                    FingerId = touch.FingerId;
                    StartRoutine(DragRoutineName);
                }
            }
            else if (touch.FingerId == FingerId && IsOver(touch.Phase))
            {
                StopRoutine(DragRoutineName);
                Dragging = false;
                Velocity = AlongAxis(touch.Delta);
            }
        }
        if (!Dragging)
            Settle();
    }

    public bool ClampToBounds()
    {
        if (Position > MaxPosition + Overscroll)
        {
            Position = MaxPosition + Overscroll;
            return true;
        }
        if (Position < MinPosition - Overscroll)
        {
            Position = MinPosition - Overscroll;
            return true;
        }
        return false;
    }

    // Started by name so that a release can stop it.
    internal IEnumerator TouchDragRoutine()
    {
        ScrollTouch touch;
        if (!FindFinger(out touch))
        {
            Velocity = 0f;
        }
        else
        {
            while (!IsOver(touch.Phase))
            {
                if (Axis == 1)
                    Position += touch.Delta.x;
                else if (Axis == 2)
                    Position -= touch.Delta.y;
                else
                    GameLog.Print(BadAxisMessage);
                ClampToBounds();
                yield return new WaitForEndOfFrame();
                ScrollTouch next;
                if (!FindFinger(out next))
                {
                    Velocity = AlongAxis(touch.Delta);
                    break;
                }
                touch = next;
            }
        }
        Dragging = false;
    }

    // One idle frame: momentum first, then the snap inside the range or the walk back into it.
    internal void Settle()
    {
        float pitch = ItemWidth + Spacing;
        float half = pitch * 0.5f;
        if (Velocity > 1f || Velocity < -1f)
        {
            if (Axis == 1)
                Position += Velocity;
            else if (Axis == 2)
                Position -= Velocity;
            Velocity *= MomentumDecay;
            if (ClampToBounds())
                Velocity = 0f;
            return;
        }
        if (Position > MaxPosition)
        {
            Position -= Step;
            return;
        }
        if (Position < MinPosition)
        {
            Position += Step;
            return;
        }
        Velocity = 0f;
        float r = Position % pitch;
        if (r == 0f)
            return;
        float a = Math.Abs(r);
        float s = r > 0f ? 1f : -1f;
        if (a > half)
        {
            if (a > pitch - Step)
                Position += s * (pitch - a);
            else
                Position += s * Step * SnapSpeedFactor * ((pitch - a) / half);
        }
        else
        {
            if (a < Step)
                Position -= s * Math.Min(a, SmallestSnapStep);
            else
                Position -= s * Step * SnapSpeedFactor * (a / half);
        }
    }

    float AlongAxis(Vector2 movement)
    {
        return Axis == 2 ? movement.y : movement.x;
    }

    static bool IsOver(TouchPhase phase)
    {
        return phase == TouchPhase.Ended || phase == TouchPhase.Canceled;
    }

    bool FindFinger(out ScrollTouch found)
    {
        foreach (ScrollTouch touch in TouchSource())
        {
            if (touch.FingerId == FingerId)
            {
                found = touch;
                return true;
            }
        }
        found = new ScrollTouch();
        return false;
    }

    void StartRoutine(string name)
    {
        if (RoutineStarter != null)
            RoutineStarter(name);
        else
            StartCoroutine(name);
    }

    void StopRoutine(string name)
    {
        if (RoutineStopper != null)
            RoutineStopper(name);
        else
            StopCoroutine(name);
    }

    static ScrollTouch[] CurrentTouches()
    {
        Touch[] touches = Input.GetTouches();
        ScrollTouch[] read = new ScrollTouch[touches.Length];
        for (int i = 0; i < touches.Length; ++i)
            read[i] = new ScrollTouch(touches[i].GetFingerId(), touches[i].GetPhase(), touches[i].GetPosition(),
                                      touches[i].GetDeltaPosition());
        return read;
    }
}
