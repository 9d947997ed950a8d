// Where a peer-link message goes: the disciplines (the same values and names as EventEnum) and
// the menu's lobby. Sent as the member name.
public enum PeerChannel
{
    Highjump = 0,
    Discus = 1,
    Longjump = 2,
    HundredMetres = 3,
    Javelin = 4,
    FifteenHundred = 5,
    Shotput = 6,
    FourHundred = 7,
    Hurdles = 8,
    Polevault = 9,
    Lobby = 10,
}
