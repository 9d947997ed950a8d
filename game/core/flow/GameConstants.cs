// Texts and numbers the whole game core shares: the key of the saved-game marker, the key
// prefixes of each discipline's value table (name and value, in discipline order) and how long
// the flow reports itself as settling after a state change. Read-only after the type's start.
public static class GameConstants
{
    public static readonly string ResumeMarkerKey;

    public static readonly string HighjumpRecordNameKey;
    public static readonly string HighjumpRecordValueKey;
    public static readonly string DiscusRecordNameKey;
    public static readonly string DiscusRecordValueKey;
    public static readonly string LongjumpRecordNameKey;
    public static readonly string LongjumpRecordValueKey;
    public static readonly string HundredMetresRecordNameKey;
    public static readonly string HundredMetresRecordValueKey;
    public static readonly string JavelinRecordNameKey;
    public static readonly string JavelinRecordValueKey;
    public static readonly string FifteenHundredRecordNameKey;
    public static readonly string FifteenHundredRecordValueKey;
    public static readonly string FourHundredRecordNameKey;
    public static readonly string FourHundredRecordValueKey;
    public static readonly string ShotputRecordNameKey;
    public static readonly string ShotputRecordValueKey;
    public static readonly string HurdlesRecordNameKey;
    public static readonly string HurdlesRecordValueKey;
    public static readonly string PolevaultRecordNameKey;
    public static readonly string PolevaultRecordValueKey;

    // Seconds of game time.
    public const float StateSettleSeconds = 0.5f;

    static GameConstants()
    {
        ResumeMarkerKey = "Resume.Marker";
        HighjumpRecordNameKey = "Records.Highjump.Name";
        HighjumpRecordValueKey = "Records.Highjump.Value";
        DiscusRecordNameKey = "Records.Discus.Name";
        DiscusRecordValueKey = "Records.Discus.Value";
        LongjumpRecordNameKey = "Records.Longjump.Name";
        LongjumpRecordValueKey = "Records.Longjump.Value";
        HundredMetresRecordNameKey = "Records.HundredMetres.Name";
        HundredMetresRecordValueKey = "Records.HundredMetres.Value";
        JavelinRecordNameKey = "Records.Javelin.Name";
        JavelinRecordValueKey = "Records.Javelin.Value";
        FifteenHundredRecordNameKey = "Records.FifteenHundred.Name";
        FifteenHundredRecordValueKey = "Records.FifteenHundred.Value";
        FourHundredRecordNameKey = "Records.FourHundred.Name";
        FourHundredRecordValueKey = "Records.FourHundred.Value";
        ShotputRecordNameKey = "Records.Shotput.Name";
        ShotputRecordValueKey = "Records.Shotput.Value";
        HurdlesRecordNameKey = "Records.Hurdles.Name";
        HurdlesRecordValueKey = "Records.Hurdles.Value";
        PolevaultRecordNameKey = "Records.Polevault.Name";
        PolevaultRecordValueKey = "Records.Polevault.Value";
    }
}
