// Byte-level coders of web request bodies: URL encoding as HTML forms use it (percent escapes,
// "+" for a space) and the Q encoding of header words (RFC 2047: "=" escapes, "_" for a space),
// their decoders, and the 7-bit test. Decoding never fails: a bad hex pair decodes to "?" and an
// escape without two bytes after it is copied. Pure functions; any thread.
using System.IO;
using System.Text;

namespace OrvikEngine
{
    public static class WebTranscoder
    {
        static readonly byte[] s_QuotedPrintableHexDigits;
        static readonly byte[] s_UrlHexDigits;
        const byte kUrlEscape = 37; // %
        const byte kUrlSpace = 43;  // +
        // Everything printable but letters, digits and "*-._" (HTML form encoding); holds the
        // escape and the space byte so that decoding reverses encoding.
        static readonly byte[] s_UrlForbidden;
        const byte kQuotedPrintableEscape = 61; // =
        const byte kQuotedPrintableSpace = 95;  // _
        // Everything printable but letters, digits and "!*+-/" (a Q-encoded word in a phrase).
        static readonly byte[] s_QuotedPrintableForbidden;

        static WebTranscoder()
        {
            // Upper case for both: RFC 2047 requires it, RFC 3986 recommends it.
            s_QuotedPrintableHexDigits = Encoding.ASCII.GetBytes("0123456789ABCDEF");
            s_UrlHexDigits = Encoding.ASCII.GetBytes("0123456789ABCDEF");
            s_UrlForbidden = Encoding.ASCII.GetBytes("!\"#$%&'()+,/:;<=>?@[\\]^`{|}~");
            s_QuotedPrintableForbidden = Encoding.ASCII.GetBytes("\"#$%&'(),.:;<=>?@[\\]^_`{|}~");
        }

        public static string UrlEncode(string toEncode)
        {
            return UrlEncode(toEncode, Encoding.UTF8);
        }

        public static string UrlEncode(string toEncode, Encoding e)
        {
            return Encoding.ASCII.GetString(UrlEncode(e.GetBytes(toEncode)));
        }

        public static byte[] UrlEncode(byte[] toEncode)
        {
            return Encode(toEncode, kUrlEscape, kUrlSpace, s_UrlForbidden, false);
        }

        public static string QuotedPrintableEncode(string toEncode)
        {
            return QuotedPrintableEncode(toEncode, Encoding.UTF8);
        }

        public static string QuotedPrintableEncode(string toEncode, Encoding e)
        {
            return Encoding.ASCII.GetString(QuotedPrintableEncode(e.GetBytes(toEncode)));
        }

        public static byte[] QuotedPrintableEncode(byte[] toEncode)
        {
            return Encode(toEncode, kQuotedPrintableEscape, kQuotedPrintableSpace, s_QuotedPrintableForbidden, true);
        }

        public static string UrlDecode(string toDecode)
        {
            return UrlDecode(toDecode, Encoding.UTF8);
        }

        public static string UrlDecode(string toDecode, Encoding e)
        {
            return e.GetString(UrlDecode(Encoding.ASCII.GetBytes(toDecode)));
        }

        public static byte[] UrlDecode(byte[] toDecode)
        {
            return Decode(toDecode, kUrlEscape, kUrlSpace);
        }

        public static string QuotedPrintableDecode(string toDecode)
        {
            return QuotedPrintableDecode(toDecode, Encoding.UTF8);
        }

        public static string QuotedPrintableDecode(string toDecode, Encoding e)
        {
            return e.GetString(QuotedPrintableDecode(Encoding.ASCII.GetBytes(toDecode)));
        }

        public static byte[] QuotedPrintableDecode(byte[] toDecode)
        {
            return Decode(toDecode, kQuotedPrintableEscape, kQuotedPrintableSpace);
        }

        // A space always becomes `space`, even when it is in `forbidden`; control bytes, bytes
        // above 126 and forbidden bytes become `escapeChar` and two hex digits, high nibble first.
        public static byte[] Encode(byte[] input, byte escapeChar, byte space, byte[] forbidden, bool quotedPrintableDigits)
        {
            bool[] escaped = new bool[256];
            foreach (byte b in forbidden)
                escaped[b] = true;
            byte[] hexDigits = quotedPrintableDigits ? s_QuotedPrintableHexDigits : s_UrlHexDigits;
            using (MemoryStream output = new MemoryStream(input.Length * 2))
            {
                foreach (byte b in input)
                {
                    if (b == 32)
                        output.WriteByte(space);
                    else if (b >= 33 && b <= 126 && !escaped[b])
                        output.WriteByte(b);
                    else
                    {
                        output.WriteByte(escapeChar);
                        output.Write(ByteToHexPair(b, hexDigits), 0, 2);
                    }
                }
                return output.ToArray();
            }
        }

        public static byte[] Decode(byte[] input, byte escapeChar, byte space)
        {
            using (MemoryStream output = new MemoryStream(input.Length))
            {
                for (int i = 0; i < input.Length; ++i)
                {
                    byte b = input[i];
                    if (b == space)
                        output.WriteByte(32);
                    else if (b == escapeChar && i + 2 < input.Length)
                    {
                        output.WriteByte(HexPairToByte(input, i + 1));
                        i += 2;
                    }
                    else
                        output.WriteByte(b);
                }
                return output.ToArray();
            }
        }

        public static bool IsSevenBitClean(string s)
        {
            return IsSevenBitClean(s, Encoding.UTF8);
        }

        public static bool IsSevenBitClean(string s, Encoding e)
        {
            return IsSevenBitClean(e.GetBytes(s));
        }

        // False when any byte is a control byte or above 126.
        public static bool IsSevenBitClean(byte[] input)
        {
            foreach (byte b in input)
            {
                if (b < 32 || b > 126)
                    return false;
            }
            return true;
        }

        // Either case of hex digit; 63 ("?") when either byte is not one.
        public static byte HexPairToByte(byte[] b, int offset)
        {
            int high = HexValue(b[offset]);
            int low = HexValue(b[offset + 1]);
            if (high < 0 || low < 0)
                return 63;
            return (byte)(high * 16 + low);
        }

        public static byte[] ByteToHexPair(byte b, byte[] hexChars)
        {
            return new byte[] { hexChars[b >> 4], hexChars[b & 15] };
        }

        static int HexValue(byte b)
        {
            if (b >= 48 && b <= 57)
                return b - 48;
            if (b >= 65 && b <= 70)
                return b - 55;
            if (b >= 97 && b <= 102)
                return b - 87;
            return -1;
        }
    }
}
