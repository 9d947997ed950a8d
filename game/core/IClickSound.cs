// The scene's event audio as the HUD and the overlay use it: the click of a pressed button.
// Found on the object carrying the audio tag. Main thread only.
public interface IClickSound
{
    void PlayClickSound();
}
