// Reads the typed fields of the game-service records from one decoded JSON object. A text field
// tolerates anything; a bool, number or date field that is missing or of the wrong form throws, and
// the whole list being read fails with it.
// Main thread only, as the records' readers.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;

internal static class GameCenterRecordFields
{
    static readonly DateTime s_Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);

    public static string Text(Hashtable json, string key)
    {
        return json[key] as string;
    }

    public static bool Bool(Hashtable json, string key)
    {
        object value = json[key];
        if (!(value is bool))
            throw new InvalidCastException("game-service field \"" + key + "\" is not true or false: " + Describe(value));
        return (bool)value;
    }

    // The decoded number's text form must read as a whole 32-bit number: a fraction, an exponent or
    // a value out of range fails.
    public static int Int(Hashtable json, string key)
    {
        string text = TextForm(json, key);
        int number;
        if (!int.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out number))
            throw new FormatException("game-service field \"" + key + "\" is not a whole 32-bit number: " + text);
        return number;
    }

    public static float Float(Hashtable json, string key)
    {
        double number = Number(json, key);
        if (Math.Abs(number) > float.MaxValue)
            throw new FormatException("game-service field \"" + key + "\" is out of range: " + number.ToString("R", CultureInfo.InvariantCulture));
        return (float)number;
    }

    // Seconds since 1970-01-01 UTC, to the tick.
    public static DateTime Date(Hashtable json, string key)
    {
        double seconds = Number(json, key);
        // The offset in ticks stays within a double's exact range; the epoch's own ticks do not.
        double offset = Math.Round(seconds * TimeSpan.TicksPerSecond);
        // The margin keeps the rounded bounds inside the range DateTime takes.
        if (!(offset > -s_Epoch.Ticks + 4096.0 && offset < DateTime.MaxValue.Ticks - s_Epoch.Ticks - 4096.0))
            throw new FormatException("game-service field \"" + key + "\" is not a date: " + seconds.ToString("R", CultureInfo.InvariantCulture));
        return new DateTime(s_Epoch.Ticks + (long)offset, DateTimeKind.Utc);
    }

    // A decoded number as it stands; anything else by its text form.
    static double Number(Hashtable json, string key)
    {
        object value = json[key];
        if (value is double)
            return (double)value;
        string text = TextForm(json, key);
        double number;
        if (!double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out number) || double.IsNaN(number) || double.IsInfinity(number))
            throw new FormatException("game-service field \"" + key + "\" is not a number: " + text);
        return number;
    }

    static string TextForm(Hashtable json, string key)
    {
        object value = json[key];
        if (value == null)
            throw new FormatException("game-service field \"" + key + "\" is missing");
        return Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    static string Describe(object value)
    {
        return value == null ? "missing" : Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    // Decodes a JSON array of objects, one record per object, in order; any failure fails the whole
    // list. Text that does not decode, or a value of the wrong shape, throws.
    public static List<T> ReadList<T>(string json, string what, Func<Hashtable, T> make)
    {
        List<T> records = new List<T>();
        ArrayList elements = Decode<ArrayList>(json, what, "an array");
        foreach (object element in elements)
        {
            Hashtable fields = element as Hashtable;
            if (fields == null)
                throw new InvalidCastException("game-service " + what + " list holds something other than an object: " + Describe(element));
            records.Add(make(fields));
        }
        return records;
    }

    public static T Decode<T>(string json, string what, string shape) where T : class
    {
        object decoded = JsonHelper.Decode(json);
        if (decoded == null)
            throw new NullReferenceException("game-service " + what + " text is not JSON: " + Snippet(json));
        T result = decoded as T;
        if (result == null)
            throw new InvalidCastException("game-service " + what + " text is not " + shape + ": " + Snippet(json));
        return result;
    }

    static string Snippet(string json)
    {
        if (json == null)
            return "null";
        return json.Length <= 40 ? json : json.Substring(0, 40) + "...";
    }
}
