// Marks the long jump's touch input for the scene's locator; it feeds the controller directly.
namespace LongjumpEvent
{
    public interface ILongjumpInput
    {
    }
}
