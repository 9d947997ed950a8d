// Turns JSON text into generic values (Hashtable for objects, ArrayList for arrays, double, string,
// bool, null) and back. The reader is lenient: separators are optional, text after the first value
// is ignored, and a broken string, object or array becomes null inside whatever still parses.
// \u escapes are kept as "&#x....;" references rather than decoded, so the game-service records see
// exactly the four characters the client sent.
// Main thread only: the last decoded text and error position are shared by all callers.
using System;
using System.Collections;
using System.Globalization;
using System.Text;

public static class JsonHelper
{
    // Deeper texts or values are refused: the reader and writer recurse once per level.
    internal const int kMaxDepth = 512;

    const int kTokenNone = 0;
    const int kTokenObjectOpen = 1;
    const int kTokenObjectClose = 2;
    const int kTokenArrayOpen = 3;
    const int kTokenArrayClose = 4;
    const int kTokenColon = 5;
    const int kTokenComma = 6;
    const int kTokenString = 7;
    const int kTokenNumber = 8;
    const int kTokenTrue = 9;
    const int kTokenFalse = 10;
    const int kTokenNull = 11;

    const string kEscapePrefix = "&#x";
    const string kEscapeSuffix = ";";

    static string s_LastDecode = "";
    static int s_LastErrorIndex = -1;

    internal static void ResetForTests()
    {
        s_LastDecode = "";
        s_LastErrorIndex = -1;
    }

    // The value of the first JSON value in the text, or null. A malformed number throws a
    // FormatException (after the error position is recorded).
    public static object Decode(string json)
    {
        s_LastDecode = json;
        if (json == null)
            return null;

        Reader reader = new Reader(json);
        bool success = true;
        object value;
        try
        {
            value = reader.ParseValue(ref success, 0);
        }
        catch (FormatException)
        {
            s_LastErrorIndex = reader.FirstFailure;
            throw;
        }
        if (!success)
            reader.FailHere();
        s_LastErrorIndex = reader.FirstFailure;
        return reader.Aborted ? null : value;
    }

    // The JSON text of the value, or null when some part of it cannot be written.
    public static string Encode(object value)
    {
        StringBuilder builder = new StringBuilder(2000);
        return WriteValue(value, builder, 0) ? builder.ToString() : null;
    }

    public static bool LastDecodeSuccessful()
    {
        return s_LastErrorIndex == -1;
    }

    public static int GetLastErrorIndex()
    {
        return s_LastErrorIndex;
    }

    // The decoded text around the last error: 5 characters before it to 15 after, both included.
    public static string GetLastErrorSnippet()
    {
        if (s_LastErrorIndex == -1 || s_LastDecode == null)
            return "";
        int start = Math.Max(0, s_LastErrorIndex - 5);
        int end = Math.Min(s_LastDecode.Length - 1, s_LastErrorIndex + 15);
        return end < start ? "" : s_LastDecode.Substring(start, end - start + 1);
    }

    sealed class Reader
    {
        readonly string m_Json;
        int m_Index;
        int m_FirstFailure = -1;
        bool m_Aborted;

        public Reader(string json)
        {
            m_Json = json;
        }

        public int Index { get { return m_Index; } }
        // The position of the first failure anywhere in the text, -1 while there is none.
        public int FirstFailure { get { return m_FirstFailure; } }
        // Set when the nesting went too deep: every level then unwinds with null.
        public bool Aborted { get { return m_Aborted; } }

        public void NoteFailure(int position)
        {
            if (m_FirstFailure == -1)
                m_FirstFailure = position;
        }

        public object ParseValue(ref bool success, int depth)
        {
            switch (LookAhead())
            {
            case kTokenString:
                return ParseString();
            case kTokenNumber:
                return ParseNumber();
            case kTokenObjectOpen:
                return ParseObject(depth + 1);
            case kTokenArrayOpen:
                return ParseArray(depth + 1);
            case kTokenTrue:
                NextToken();
                return true;
            case kTokenFalse:
                NextToken();
                return false;
            case kTokenNull:
                NextToken();
                return null;
            }
            success = false;
            return null;
        }

        Hashtable ParseObject(int depth)
        {
            Hashtable table = new Hashtable();
            bool parsed = ParseEntries(depth, kTokenObjectClose, () =>
            {
                string name = ParseString();
                if (name == null || m_Aborted)
                    return false;
                SkipWhitespace();
                int colonAt = m_Index;
                if (NextToken() != kTokenColon)
                {
                    NoteFailure(colonAt);
                    return false;
                }
                object value;
                if (!ParseEntryValue(depth, out value))
                    return false;
                table[name] = value;
                return true;
            });
            return parsed ? table : null;
        }

        ArrayList ParseArray(int depth)
        {
            ArrayList array = new ArrayList();
            bool parsed = ParseEntries(depth, kTokenArrayClose, () =>
            {
                object value;
                if (!ParseEntryValue(depth, out value))
                    return false;
                array.Add(value);
                return true;
            });
            return parsed ? array : null;
        }

        // Reads a container from its opening token to its closing one, commas skipped; readEntry
        // reads one entry and returns false when the container fails.
        bool ParseEntries(int depth, int closeToken, Func<bool> readEntry)
        {
            if (!EnterLevel(depth))
                return false;
            NextToken();
            while (true)
            {
                int token = LookAhead();
                if (token == kTokenNone)
                {
                    FailHere();
                    return false;
                }
                if (token == kTokenComma)
                {
                    NextToken();
                    continue;
                }
                if (token == closeToken)
                {
                    NextToken();
                    return true;
                }
                if (!readEntry())
                    return false;
            }
        }

        // A value inside a container; false when the container fails.
        bool ParseEntryValue(int depth, out object value)
        {
            bool success = true;
            value = ParseValue(ref success, depth);
            if (m_Aborted)
                return false;
            if (!success)
            {
                SkipFailedToken();
                return false;
            }
            return true;
        }

        bool EnterLevel(int depth)
        {
            if (depth <= kMaxDepth)
                return true;
            NoteFailure(m_Index);
            m_Aborted = true;
            return false;
        }

        // A value position held a token that cannot start a value: the container fails, and the
        // token goes with it so that the enclosing container carries on after it.
        void SkipFailedToken()
        {
            FailHere();
            NextToken();
        }

        public void FailHere()
        {
            SkipWhitespace();
            NoteFailure(m_Index);
        }

        // Takes whatever character comes first as the opening quote.
        string ParseString()
        {
            SkipWhitespace();
            int start = m_Index;
            StringBuilder text = new StringBuilder();
            ++m_Index;
            while (m_Index < m_Json.Length)
            {
                char c = m_Json[m_Index++];
                if (c == '"')
                    return text.ToString();
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                if (m_Index == m_Json.Length)
                    break;
                c = m_Json[m_Index++];
                switch (c)
                {
                case '"':
                case '\\':
                case '/':
                    text.Append(c);
                    break;
                case 'b':
                    text.Append('\b');
                    break;
                case 'f':
                    text.Append('\f');
                    break;
                case 'n':
                    text.Append('\n');
                    break;
                case 'r':
                    text.Append('\r');
                    break;
                case 't':
                    text.Append('\t');
                    break;
                case 'u':
                    if (m_Json.Length - m_Index < 4)
                    {
                        NoteFailure(m_Index);
                        return null;
                    }
                    text.Append(kEscapePrefix).Append(m_Json, m_Index, 4).Append(kEscapeSuffix);
                    m_Index += 4;
                    break;
                default:
                    // An unknown escape is dropped with its backslash.
                    break;
                }
            }
            NoteFailure(start);
            return null;
        }

        double ParseNumber()
        {
            SkipWhitespace();
            int start = m_Index;
            int end = start;
            while (end < m_Json.Length && "0123456789+-.eE".IndexOf(m_Json[end]) != -1)
                ++end;
            m_Index = end;
            string run = m_Json.Substring(start, end - start);
            double number;
            if (double.TryParse(run, NumberStyles.Float, CultureInfo.InvariantCulture, out number))
                return number;
            NoteFailure(start);
            // Out-of-range numbers too: nothing the game reads could hold them.
            throw new FormatException("JSON number \"" + run + "\" at " + start + " is not a valid number");
        }

        void SkipWhitespace()
        {
            while (m_Index < m_Json.Length)
            {
                char c = m_Json[m_Index];
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                    return;
                ++m_Index;
            }
        }

        int LookAhead()
        {
            int saved = m_Index;
            int token = NextToken();
            m_Index = saved;
            return token;
        }

        // Consumes the next token; none consumes nothing but whitespace.
        int NextToken()
        {
            SkipWhitespace();
            if (m_Index == m_Json.Length)
                return kTokenNone;
            char c = m_Json[m_Index];
            switch (c)
            {
            case '{':
                ++m_Index;
                return kTokenObjectOpen;
            case '}':
                ++m_Index;
                return kTokenObjectClose;
            case '[':
                ++m_Index;
                return kTokenArrayOpen;
            case ']':
                ++m_Index;
                return kTokenArrayClose;
            case ':':
                ++m_Index;
                return kTokenColon;
            case ',':
                ++m_Index;
                return kTokenComma;
            case '"':
                ++m_Index;
                return kTokenString;
            }
            if (c == '-' || (c >= '0' && c <= '9'))
                return kTokenNumber;
            if (Matches("false"))
            {
                m_Index += 5;
                return kTokenFalse;
            }
            if (Matches("true"))
            {
                m_Index += 4;
                return kTokenTrue;
            }
            if (Matches("null"))
            {
                m_Index += 4;
                return kTokenNull;
            }
            return kTokenNone;
        }

        bool Matches(string word)
        {
            return m_Json.Length - m_Index >= word.Length && string.CompareOrdinal(m_Json, m_Index, word, 0, word.Length) == 0;
        }
    }

    static bool WriteValue(object value, StringBuilder builder, int depth)
    {
        if (depth > kMaxDepth)
            return false; // a list that holds itself, or nesting no reader would take
        if (value == null)
        {
            builder.Append("null");
            return true;
        }
        Array array = value as Array;
        if (array != null)
            return WriteList(array, builder, depth);
        string text = value as string;
        if (text != null)
        {
            WriteString(text, builder);
            return true;
        }
        if (value is char)
        {
            WriteString(value.ToString(), builder);
            return true;
        }
        IDictionary table = value as IDictionary;
        if (table != null)
            return WriteTable(table, builder, depth);
        IList list = value as IList;
        if (list != null)
            return WriteList(list, builder, depth);
        if (value is bool)
        {
            builder.Append((bool)value ? "true" : "false");
            return true;
        }
        return WriteNumber(value, builder);
    }

    static bool WriteTable(IDictionary table, StringBuilder builder, int depth)
    {
        builder.Append('{');
        bool first = true;
        foreach (DictionaryEntry entry in table)
        {
            if (!first)
                builder.Append(", ");
            first = false;
            WriteString(Convert.ToString(entry.Key, CultureInfo.InvariantCulture), builder);
            builder.Append(':');
            if (!WriteValue(entry.Value, builder, depth + 1))
                return false;
        }
        builder.Append('}');
        return true;
    }

    static bool WriteList(IEnumerable list, StringBuilder builder, int depth)
    {
        builder.Append('[');
        bool first = true;
        foreach (object element in list)
        {
            if (!first)
                builder.Append(", ");
            first = false;
            if (!WriteValue(element, builder, depth + 1))
                return false;
        }
        builder.Append(']');
        return true;
    }

    // The types written as numbers; a boxed enum or decimal is not among them.
    static readonly Type[] s_NumberTypes =
    {
        typeof(double), typeof(float), typeof(int), typeof(long), typeof(short), typeof(sbyte), typeof(uint),
        typeof(ulong), typeof(ushort), typeof(byte),
    };

    static bool WriteNumber(object value, StringBuilder builder)
    {
        if (value == null || Array.IndexOf(s_NumberTypes, value.GetType()) == -1)
            return false;
        double number = Convert.ToDouble(value, CultureInfo.InvariantCulture);
        // JSON has no infinities or NaN; writing them would make text no reader takes.
        if (double.IsNaN(number) || double.IsInfinity(number))
            return false;
        builder.Append(number.ToString("G15", CultureInfo.InvariantCulture));
        return true;
    }

    static void WriteString(string text, StringBuilder builder)
    {
        builder.Append('"');
        foreach (char c in text)
        {
            switch (c)
            {
            case '"':
                builder.Append("\\\"");
                break;
            case '\\':
                builder.Append("\\\\");
                break;
            case '\b':
                builder.Append("\\b");
                break;
            case '\f':
                builder.Append("\\f");
                break;
            case '\n':
                builder.Append("\\n");
                break;
            case '\r':
                builder.Append("\\r");
                break;
            case '\t':
                builder.Append("\\t");
                break;
            default:
                if (c >= 32 && c <= 126)
                    builder.Append(c);
                else
                    builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                break;
            }
        }
        builder.Append('"');
    }
}
