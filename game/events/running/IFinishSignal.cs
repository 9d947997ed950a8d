// The peer relay's signal that this device's athlete has finished its reaction.
public interface IFinishSignal
{
    void SendSignal();
}
