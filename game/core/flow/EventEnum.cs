// The ten disciplines. The values are stored in saved games and sent to the other device; the
// member names are part of the stored keys.
public enum EventEnum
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
}
