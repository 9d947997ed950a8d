// What moves a jump bar for the player: steps up or down, and the confirmation of the height.
// Main thread only.
public interface IBarHeightStepper
{
    void Adjust(bool up, int steps);
    void Confirm();
}
