// Tests of the URL and Q-encoding coders: byte tables of encodings and decodings (reserved
// characters, control and high bytes, malformed escapes), text in UTF-8 and another encoding,
// round trips of every byte, and the 7-bit test.
using System.Text;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class WebTranscoderTests
    {
        static byte[] B(params int[] values)
        {
            byte[] bytes = new byte[values.Length];
            for (int i = 0; i < values.Length; ++i)
                bytes[i] = (byte)values[i];
            return bytes;
        }

        static byte[] A(string ascii)
        {
            return Encoding.ASCII.GetBytes(ascii);
        }

        [Test]
        public void UrlEncodingEscapesReservedControlAndHighBytes()
        {
            object[][] cases = {
                new object[] { B(97, 32, 98), B(97, 43, 98) },
                new object[] { B(10), B(37, 48, 65) },
                new object[] { A("a&b=c+d%e/f?g#h"), A("a%26b%3Dc%2Bd%25e%2Ff%3Fg%23h") },
                new object[] { A("AZaz09*-._"), A("AZaz09*-._") },
                new object[] { A("!\"'()~@:;,[]"), A("%21%22%27%28%29%7E%40%3A%3B%2C%5B%5D") },
                new object[] { B(0, 127, 128, 255), A("%00%7F%80%FF") },
                new object[] { B(), B() },
            };
            foreach (object[] c in cases)
                Assert.AreEqual(c[1], WebTranscoder.UrlEncode((byte[])c[0]), Encoding.ASCII.GetString((byte[])c[1]));
        }

        [Test]
        public void QEncodingUsesUnderscoreForSpaceAndEscapesHeaderSpecials()
        {
            object[][] cases = {
                new object[] { B(10), B(61, 48, 65) },
                new object[] { A("a b"), A("a_b") },
                new object[] { A("_=?\"."), A("=5F=3D=3F=22=2E") },
                new object[] { A("Az09!*+-/"), A("Az09!*+-/") },
                new object[] { B(9, 200), A("=09=C8") },
            };
            foreach (object[] c in cases)
                Assert.AreEqual(c[1], WebTranscoder.QuotedPrintableEncode((byte[])c[0]), Encoding.ASCII.GetString((byte[])c[1]));
        }

        [Test]
        public void DecodingNeverThrows()
        {
            object[][] cases = {
                // An escape among the last two bytes is copied.
                new object[] { B(37, 50), B(37, 50) },
                new object[] { A("%"), A("%") },
                new object[] { A("a%4"), A("a%4") },
                // A bad hex pair decodes to "?".
                new object[] { B(37, 122, 122), B(63) },
                new object[] { A("%G1x"), A("?x") },
                new object[] { B(37, 52, 65), B(74) },
                new object[] { B(37, 52, 97), B(74) },
                new object[] { A("a+b%2Bc%20"), A("a b+c ") },
                new object[] { A("%41%"), A("A%") },
            };
            foreach (object[] c in cases)
                Assert.AreEqual(c[1], WebTranscoder.UrlDecode((byte[])c[0]), Encoding.ASCII.GetString((byte[])c[0]));
            Assert.AreEqual(A("a b=_"), WebTranscoder.QuotedPrintableDecode(A("a_b=3D=5F")));
            Assert.AreEqual(A("x="), WebTranscoder.QuotedPrintableDecode(A("x=")));
        }

        [Test]
        public void EveryByteSurvivesARoundTrip()
        {
            byte[] all = new byte[256];
            for (int i = 0; i < 256; ++i)
                all[i] = (byte)i;
            byte[] url = WebTranscoder.UrlEncode(all);
            byte[] q = WebTranscoder.QuotedPrintableEncode(all);
            Assert.IsTrue(WebTranscoder.IsSevenBitClean(url));
            Assert.IsTrue(WebTranscoder.IsSevenBitClean(q));
            Assert.AreEqual(all, WebTranscoder.UrlDecode(url));
            Assert.AreEqual(all, WebTranscoder.QuotedPrintableDecode(q));
        }

        [Test]
        public void TextIsCodedInItsEncoding()
        {
            Assert.AreEqual("a+b%26%C3%A9%E2%82%AC", WebTranscoder.UrlEncode("a b&\u00e9\u20ac"));
            Assert.AreEqual("a b&\u00e9\u20ac", WebTranscoder.UrlDecode("a+b%26%C3%A9%E2%82%AC"));
            Assert.AreEqual("n=C3=A9_x", WebTranscoder.QuotedPrintableEncode("n\u00e9 x"));
            Assert.AreEqual("n\u00e9 x", WebTranscoder.QuotedPrintableDecode("n=C3=A9_x"));
            Encoding latin1 = Encoding.GetEncoding("iso-8859-1");
            Assert.AreEqual("%E9", WebTranscoder.UrlEncode("\u00e9", latin1));
            Assert.AreEqual("\u00e9", WebTranscoder.UrlDecode("%e9", latin1));
            Assert.AreEqual("\u00e9", WebUrlCoder.Decode(WebUrlCoder.Encode("\u00e9", latin1), latin1));
            Assert.AreEqual("%C3%A9", WebUrlCoder.Encode("\u00e9", Encoding.UTF8));
        }

        [Test]
        public void SevenBitCleanMeansPrintableAscii()
        {
            Assert.IsTrue(WebTranscoder.IsSevenBitClean(B()));
            Assert.IsTrue(WebTranscoder.IsSevenBitClean(" az~"));
            Assert.IsFalse(WebTranscoder.IsSevenBitClean("a\tb"));
            Assert.IsFalse(WebTranscoder.IsSevenBitClean(B(127)));
            Assert.IsFalse(WebTranscoder.IsSevenBitClean("\u00e9"));
            Assert.IsTrue(WebTranscoder.IsSevenBitClean("\u00e9", Encoding.ASCII), "the encoding's bytes are tested");
        }

        [Test]
        public void HexPairsConvertBothWays()
        {
            Assert.AreEqual(B(52, 65), WebTranscoder.ByteToHexPair(74, A("0123456789ABCDEF")));
            Assert.AreEqual(B(102, 102), WebTranscoder.ByteToHexPair(255, A("0123456789abcdef")));
            Assert.AreEqual(255, WebTranscoder.HexPairToByte(A("xfF"), 1));
            Assert.AreEqual(63, WebTranscoder.HexPairToByte(A("0g"), 0));
        }
    }
}
