// The player's ways to set a jump bar: a vertical drag that begins inside a screen rectangle, and
// three keys (raise, lower, confirm). The drag is sampled once a frame while its finger stays: a
// frame's upward movement above DragDeadZone pixels raises the bar by one step and one more for
// every further DragPixelsPerStep, downward likewise. A lifted, cancelled or vanished finger ends
// the drag without a last step. Only the device that acts drags, and only an unpaused one;
// another game state than the one where the height is set stops a drag. A key that goes down
// acts once (raise before lower before confirm) and locks the keys for KeyLockSeconds; raise and
// lower act only where the drag does, confirm in any state on the acting, unpaused device. A discipline supplies the stepper,
// the rectangle and the key names. Main thread only.
using System.Collections;
using Common.InGame;
using OrvikEngine;

public abstract class BarHeightInput : GameBehaviour
{
    public const float DragDeadZone = 2.5f;
    public const float DragPixelsPerStep = 3.0f;
    public const int KeySteps = 5;
    public const float KeyLockSeconds = 0.1f;

    public IGameFlow flow;
    public IBarHeightStepper stepper;
    public bool dragging;
    public int fingerId;
    public bool keyBusy;
    // A new drag or a stop makes the running drag routine stale.
    int m_DragGeneration;

    // Touch-position pixels, as the touch source reports them (y up).
    protected abstract Rect DragArea { get; }
    protected abstract string RaiseKey { get; }
    protected abstract string LowerKey { get; }
    protected abstract string ConfirmKey { get; }
    protected abstract IBarHeightStepper FindStepper();

    public virtual void Start()
    {
        flow = SceneLocator.FindGameFlow();
        if (flow != null)
            flow.GameStateChanged += OnGameStateChanged;
        stepper = FindStepper();
    }

    public void OnDestroy()
    {
        if (flow != null)
            flow.GameStateChanged -= OnGameStateChanged;
    }

    internal void OnGameStateChanged(GameState state)
    {
        if (state == GameState.AttemptStart)
            dragging = false;
        else
            ++m_DragGeneration;
    }

    bool OnActingDevice()
    {
        return flow != null && !Paused &&
               (GameSession.Instance.GameMode != GameModeEnum.TwoDevices || flow.IsLocalTurn());
    }

    bool Acting()
    {
        return OnActingDevice() && flow.CurrentState == GameState.AttemptStart;
    }

    public override void OnUpdate()
    {
        CheckKeys();
        if (dragging || !Acting())
            return;
        ITouchSource source = TouchSource.Current;
        int count = source.TouchCount;
        Rect area = DragArea;
        for (int i = 0; i < count; ++i)
        {
            TouchSample touch = source.GetTouch(i);
            if (touch.Phase == TouchPhase.Began && area.Contains(new Vector2(touch.X, touch.Y)))
            {
                dragging = true;
                fingerId = touch.FingerId;
                GameClock.Current.StartRoutine(this, FollowDrag(++m_DragGeneration));
                return;
            }
        }
    }

    // The steps of one frame's vertical movement: positive up, negative down, 0 within the dead
    // zone.
    public static int DragSteps(float dy)
    {
        if (dy > DragDeadZone)
            return (int)(dy / DragPixelsPerStep) + 1;
        if (dy < -DragDeadZone)
            return -((int)(-dy / DragPixelsPerStep) + 1);
        return 0;
    }

    // Starts in the frame the touch began; that frame's movement counts.
    IEnumerator FollowDrag(int generation)
    {
        while (generation == m_DragGeneration)
        {
            TouchSample touch;
            if (!FindTouch(fingerId, out touch) || touch.Phase == TouchPhase.Ended ||
                touch.Phase == TouchPhase.Canceled)
            {
                dragging = false;
                yield break;
            }
            int steps = DragSteps(touch.DeltaY);
            if (steps != 0 && stepper != null && Acting())
                stepper.Adjust(steps > 0, steps > 0 ? steps : -steps);
            yield return null;
        }
    }

    static bool FindTouch(int finger, out TouchSample found)
    {
        ITouchSource source = TouchSource.Current;
        int count = source.TouchCount;
        for (int i = 0; i < count; ++i)
        {
            TouchSample touch = source.GetTouch(i);
            if (touch.FingerId == finger)
            {
                found = touch;
                return true;
            }
        }
        found = default(TouchSample);
        return false;
    }

    void CheckKeys()
    {
        if (keyBusy || !KeySource.Current.AnyKeyDown)
            return;
        GameClock.Current.StartRoutine(this, KeyStep());
    }

    IEnumerator KeyStep()
    {
        keyBusy = true;
        IKeySource keys = KeySource.Current;
        if (stepper != null)
        {
            if (keys.IsHeld(RaiseKey))
            {
                if (Acting())
                    stepper.Adjust(true, KeySteps);
            }
            else if (keys.IsHeld(LowerKey))
            {
                if (Acting())
                    stepper.Adjust(false, KeySteps);
            }
            else if (keys.IsHeld(ConfirmKey))
            {
                if (OnActingDevice())
                    stepper.Confirm();
            }
        }
        yield return GameClock.Current.WaitSeconds(KeyLockSeconds);
        keyBusy = false;
    }
}
