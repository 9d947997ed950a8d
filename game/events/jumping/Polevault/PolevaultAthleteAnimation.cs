// The pole vault's clips on an animated figure (the athlete, or the pole it carries), posed by the
// controller's progress rather than played: each athlete state shows its own clip at the phase
// the controller gives. Main thread only.
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultAthleteAnimation : MonoBehaviour, IPolevaultAthleteView
    {
        string m_Shown;

        // The clip of the state; the idle clip for the states that have none.
        public static string ClipName(PlayerStateEnum state)
        {
            string[] names = ContentNames.PoleVaultClips;
            switch (state)
            {
            case PlayerStateEnum.SetOff: return names[1];
            case PlayerStateEnum.RunUp: return names[2];
            case PlayerStateEnum.PoleShift: return names[3];
            case PlayerStateEnum.PlantWindow: return names[4];
            case PlayerStateEnum.EarlyPlant: return names[5];
            case PlayerStateEnum.RunThrough: return names[6];
            case PlayerStateEnum.Swing: return names[7];
            case PlayerStateEnum.BarFlight: return names[8];
            case PlayerStateEnum.Cleared: return names[9];
            case PlayerStateEnum.Failed: return names[10];
            default: return names[0];
            }
        }

        public void Show(PlayerStateEnum state, float phase)
        {
            Animation clips = animation;
            if (clips == null)
                return;
            string name = ClipName(state);
            AnimationState clip = clips[name];
            if (clip == null)
                return;
            if (name != m_Shown)
            {
                clips.Play(name);
                clip.speed = 0.0f;
                m_Shown = name;
            }
            float wrapped = phase - (float)System.Math.Floor(phase);
            clip.normalizedTime = wrapped;
        }

        public void ResetPose()
        {
            m_Shown = null;
            Show(PlayerStateEnum.Idle, 0.0f);
        }
    }
}
