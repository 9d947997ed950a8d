// Conversions between stored preference values and game values, and the per-discipline texts
// of the records pages and banners. Stateless; main thread only.
using System;

public static class PrefsConvert
{
    static readonly string[] s_DisplayNames = {
        "High Jump", "Discus Throw", "Long Jump", "100 Metres", "Javelin Throw",
        "1500 Metres", "Shot Put", "400 Metres", "110 Metres Hurdles", "Pole Vault",
    };
    static readonly string[] s_ShortNames = {
        "High Jump", "Discus", "Long Jump", "100m", "Javelin",
        "1500m", "Shot", "400m", "Hurdles", "Pole Vault",
    };
    static readonly string[] s_BannerNames = {
        "High Jump Star", "Discus Star", "Long Jump Star", "100 Metres", "Javelin Star",
        "1500 Metres", "Shot Put Star", "400 Metres", "Hurdles Star", "Pole Vault Star",
    };

    public static bool IntToBool(int value)
    {
        return value != 0;
    }

    public static int BoolToInt(bool value)
    {
        return value ? 1 : 0;
    }

    public static string EventDisplayName(EventEnum gameEvent)
    {
        return Lookup(s_DisplayNames, gameEvent);
    }

    public static string EventShortName(EventEnum gameEvent)
    {
        return Lookup(s_ShortNames, gameEvent);
    }

    public static string EventBannerName(EventEnum gameEvent)
    {
        return Lookup(s_BannerNames, gameEvent);
    }

    static string Lookup(string[] table, EventEnum gameEvent)
    {
        int index = (int)gameEvent;
        if (index < 0 || index >= table.Length)
            throw new Exception("Unknown event " + index);
        return table[index];
    }
}
