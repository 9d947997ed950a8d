// What the menu chose to play.
public enum PlayTypeEnum
{
    // The menu's play-type page is open and nothing is chosen: an event offers no continuation.
    Unchosen = 0,
    SingleEvent = 1,
    // Five events with combined points.
    Competition = 2,
}
