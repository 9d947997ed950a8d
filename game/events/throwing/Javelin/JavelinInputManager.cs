// The javelin's touch input over the running events' gestures: the start swipe while the athlete
// waits at the start, the run-up strokes of the first touch, and the throw swipe, an upward-right
// flick whose slope is the throw's angle. Main thread only.
using System;
using Common.InGame;

namespace JavelinEvent
{
    public class JavelinInputManager : RunningInputManager, IJavelinInput
    {
        // A flick throws when it ends more than this far up and to the right, in pixels.
        public const float ThrowRise = 120.0f;
        public const float ThrowRun = 106.5f;

        IJavelinController m_Controller;

        public IJavelinController Controller { get { return m_Controller; } }

        protected override void FindController()
        {
            SetController(JavelinLocator.Controller());
            if (Flow != null)
                Flow.GameStateChanged += OnGameStateChanged;
        }

        // Tests give their own controller.
        public void SetController(IJavelinController controller)
        {
            StartSwiped -= OnStartSwiped;
            StrokeMeasured -= OnStrokeMeasured;
            m_Controller = controller;
            if (m_Controller == null)
                return;
            StartSwiped += OnStartSwiped;
            StrokeMeasured += OnStrokeMeasured;
        }

        public void OnDestroy()
        {
            if (Flow != null)
                Flow.GameStateChanged -= OnGameStateChanged;
        }

        void OnGameStateChanged(GameState state)
        {
        }

        protected override int AthleteState()
        {
            return m_Controller == null ? -1 : (int)m_Controller.State;
        }

        public override void HandleActionInput()
        {
            if (m_Controller == null)
                return;
            if (m_Controller.State == PlayerStateEnum.Ready)
                TrackTouches();
            else if (m_Controller.State == PlayerStateEnum.RunUp)
                UpdateStrokes();
        }

        void OnStartSwiped()
        {
            m_Controller.StartRunUp();
        }

        void OnStrokeMeasured(float length, float duration)
        {
            m_Controller.AddStroke(length, duration);
        }

        // The stroke's sums are negated: up and right are negative.
        protected override void OnJumpStroke(Stroke stroke)
        {
            float up = -stroke.distance;
            float right = -stroke.lateral;
            if (up > ThrowRise && right > ThrowRun)
                m_Controller.Throw((float)Math.Atan(up / right) * 57.2957764f);
        }
    }
}
