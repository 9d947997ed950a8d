// The URL coder the web request class escapes and unescapes text with: the text's bytes in the
// given encoding, percent-escaped as form fields are ("+" for a space). Callers pass non-null
// text. Any thread.
using System.Text;

namespace OrvikEngine
{
    public static class WebUrlCoder
    {
        public static string Encode(string text, Encoding e)
        {
            return WebTranscoder.UrlEncode(text, e);
        }

        public static string Decode(string text, Encoding e)
        {
            return WebTranscoder.UrlDecode(text, e);
        }
    }
}
