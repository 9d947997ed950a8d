// What a hurdle needs of the hurdles controller: the athlete knocked a hurdle at this impact
// speed. Main thread only.
namespace HurdlesEvent
{
    public interface IHurdleHitReceiver
    {
        void HitHurdle(float speed);
    }
}
