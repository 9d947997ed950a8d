// The JSON reader's values, its lenient quirks and its answers to broken or hostile text; the
// writer's forms and its round trip through the reader.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using NUnit.Framework;

namespace GameServiceTests
{
    [TestFixture]
    public class JsonHelperTests
    {
        [SetUp]
        public void ResetSharedState()
        {
            JsonHelper.ResetForTests();
        }

        static ArrayList List(params object[] values)
        {
            return new ArrayList(values);
        }

        static Hashtable Table(params object[] keysAndValues)
        {
            Hashtable table = new Hashtable();
            for (int i = 0; i < keysAndValues.Length; i += 2)
                table[keysAndValues[i]] = keysAndValues[i + 1];
            return table;
        }

        static readonly object[] s_Values = {
            new object[] { "0", 0.0 },
            new object[] { "-12", -12.0 },
            new object[] { "3.25", 3.25 },
            new object[] { "1e3", 1000.0 },
            new object[] { "-2.5E-2", -0.025 },
            new object[] { "1e-999", 0.0 },
            new object[] { "2147483647", 2147483647.0 },
            new object[] { "true", true },
            new object[] { "false", false },
            new object[] { "\"\"", "" },
            new object[] { "\"plain\"", "plain" },
            new object[] { "\"q\\\" b\\\\ s\\/\"", "q\" b\\ s/" },
            new object[] { "\"\\b\\f\\n\\r\\t\"", "\b\f\n\r\t" },
            new object[] { "\"\\u00e9\"", "&#x00e9;" },
            new object[] { "\"\\ud83d\\ude00!\"", "&#xd83d;&#xde00;!" },
            new object[] { "\"\\uZZZZ\"", "&#xZZZZ;" },
            new object[] { "\"a\\qb\"", "ab" },
            new object[] { "\"caf\u00e9 \ud83d\ude00\"", "caf\u00e9 \ud83d\ude00" },
            new object[] { " \t\r\n 7 \n", 7.0 },
            new object[] { "[]", List() },
            new object[] { "[1 2,,3,]", List(1.0, 2.0, 3.0) },
            new object[] { "[1] x", List(1.0) },
            new object[] { "[ [ ] , [ [ 1 ] ] , null ]", List(List(), List(List(1.0)), null) },
            new object[] { "{}", Table() },
            new object[] { "{ \"a\" : 1 , \"b\" : [true, {\"c\": null}] }", Table("a", 1.0, "b", List(true, Table("c", null))) },
            new object[] { "{\"k\":1,\"k\":2}", Table("k", 2.0) },
            new object[] { "{,\"a\":1,,}", Table("a", 1.0) },
            new object[] { "[{\"a\"}]", List((object)null) },
            new object[] { "[[:]]", List((object)null) },
            new object[] { "[\"open]", null },
            new object[] { "[1,2", null },
            new object[] { "{\"a\":1", null },
            new object[] { "\"\\u12\"", null },
            new object[] { "\"ends\\", null },
        };

        [Test]
        public void DecodesToTheValue()
        {
            foreach (object[] row in s_Values)
            {
                string json = (string)row[0];
                object decoded = JsonHelper.Decode(json);
                Assert.IsTrue(DeepEqual(row[1], decoded), "{0} decoded to {1}", json, JsonHelper.Encode(decoded));
            }
        }

        static bool DeepEqual(object a, object b)
        {
            if (a == null || b == null)
                return a == null && b == null;
            if (a is Hashtable && b is Hashtable)
            {
                Hashtable x = (Hashtable)a, y = (Hashtable)b;
                if (x.Count != y.Count)
                    return false;
                foreach (DictionaryEntry entry in x)
                    if (!y.ContainsKey(entry.Key) || !DeepEqual(entry.Value, y[entry.Key]))
                        return false;
                return true;
            }
            if (a is ArrayList && b is ArrayList)
            {
                ArrayList x = (ArrayList)a, y = (ArrayList)b;
                if (x.Count != y.Count)
                    return false;
                for (int i = 0; i < x.Count; ++i)
                    if (!DeepEqual(x[i], y[i]))
                        return false;
                return true;
            }
            return a.GetType() == b.GetType() && a.Equals(b);
        }

        // Texts whose top-level value cannot start, and failures inside them: the error position
        // and snippet point at the first fault; a successful decode reports none.
        // Texts whose top-level value cannot start, and failures inside them: the error position
        // and snippet point at the first fault; a successful decode reports none.
        static readonly object[] s_Errors = {
            new object[] { "", 0, "" },
            new object[] { "nul", 0, "nul" },
            new object[] { "  : 1", 2, "  : 1" },
            new object[] { "]", 0, "]" },
            new object[] { "True", 0, "True" },
            new object[] { "[1,2", 4, "[1,2" },
            new object[] { "[{\"a\"}]", 5, "[{\"a\"}]" },
            new object[] { "[\"0123456789\", {\"key\" 1}, \"and some more text after it\"]", 22, "key\" 1}, \"and some mo" },
            new object[] { "null", -1, "" },
            new object[] { "[1] x", -1, "" },
        };

        [Test]
        public void ReportsWhereDecodingFailed()
        {
            foreach (object[] row in s_Errors)
            {
                string json = (string)row[0];
                int errorIndex = (int)row[1];
                JsonHelper.Decode(json);
                Assert.AreEqual(errorIndex, JsonHelper.GetLastErrorIndex(), json);
                Assert.AreEqual(errorIndex == -1, JsonHelper.LastDecodeSuccessful(), json);
                Assert.AreEqual(row[2], JsonHelper.GetLastErrorSnippet(), json);
            }
        }

        [Test]
        public void ANullTextKeepsTheLastErrorAndItsSnippetIsEmpty()
        {
            JsonHelper.Decode("nul");
            Assert.IsNull(JsonHelper.Decode(null));
            Assert.AreEqual(0, JsonHelper.GetLastErrorIndex());
            Assert.AreEqual("", JsonHelper.GetLastErrorSnippet());
        }

        [Test]
        public void AMalformedOrOutOfRangeNumberIsAFormatError()
        {
            string[] texts = { "-", "1.2.3", "[1, 2e]", "{\"a\": 1-2}", "1e999", "[-1e400]", "123456789012345678901234567890e300" };
            foreach (string json in texts)
            {
                JsonHelper.Decode("[]");
                Assert.Throws<FormatException>(() => JsonHelper.Decode(json), json);
                Assert.IsFalse(JsonHelper.LastDecodeSuccessful(), "{0}: the failure is not left reported as a success", json);
            }
        }

        [Test]
        public void HostileNestingFailsCleanly()
        {
            const int levels = 100000;
            string arrays = new string('[', levels) + new string(']', levels);
            Assert.IsNull(JsonHelper.Decode(arrays));
            Assert.AreEqual(JsonHelper.kMaxDepth, JsonHelper.GetLastErrorIndex());

            StringBuilder objects = new StringBuilder();
            for (int i = 0; i < levels; ++i)
                objects.Append("{\"a\":");
            Assert.IsNull(JsonHelper.Decode(objects.ToString()));
            Assert.IsFalse(JsonHelper.LastDecodeSuccessful());

            string unclosed = new string('[', levels);
            Assert.IsNull(JsonHelper.Decode(unclosed));

            // As deep as allowed still reads.
            int deepest = JsonHelper.kMaxDepth;
            object value = JsonHelper.Decode(new string('[', deepest) + "7" + new string(']', deepest));
            for (int i = 0; i < deepest; ++i)
                value = ((ArrayList)value)[0];
            Assert.AreEqual(7.0, value);
        }

        [Test]
        public void EveryTruncationOfADocumentDecodesWithoutThrowing()
        {
            const string document = "{\"list\": [1, -2.5e1, \"t\\u00e9x\\\"t\", true, false, null, {\"k\": []}], \"n\": 3}";
            for (int length = 0; length < document.Length; ++length)
            {
                string truncated = document.Substring(0, length);
                // A prefix that cuts a number short after its sign or exponent mark is a malformed
                // number; every other prefix decodes to a value or null.
                try
                {
                    JsonHelper.Decode(truncated);
                }
                catch (FormatException)
                {
                    StringAssert.IsMatch("[-e]$", truncated);
                }
            }
            Assert.IsNotNull(JsonHelper.Decode(document));
            Assert.IsTrue(JsonHelper.LastDecodeSuccessful());
        }

        [Test]
        public void EncodesEachKindOfValue()
        {
            Assert.AreEqual("null", JsonHelper.Encode(null));
            Assert.AreEqual("[1, 2]", JsonHelper.Encode(new List<int> { 1, 2 }));
            Assert.AreEqual("[\"a\", 2.5]", JsonHelper.Encode(new object[] { "a", 2.5f }));
            Assert.AreEqual("{\"key\":true}", JsonHelper.Encode(Table("key", true)));
            Assert.AreEqual("{\"7\":[]}", JsonHelper.Encode(new Dictionary<int, int[]> { { 7, new int[0] } }));
            Assert.AreEqual("\"x\"", JsonHelper.Encode('x'));
            Assert.AreEqual("false", JsonHelper.Encode(false));
            Assert.AreEqual("[-128, 255, 1.84467440737096E+19, 0.1, 1E+20, 0.333333333333333]",
                            JsonHelper.Encode(new object[] { (sbyte)-128, (byte)255, ulong.MaxValue, 0.1, 1e20, 1.0 / 3 }));
            Assert.AreEqual("\"q\\\" b\\\\ /\\b\\f\\n\\r\\t~\\u007f\\u00e9\\ud83d\\ude00\\u0001\"",
                            JsonHelper.Encode("q\" b\\ /\b\f\n\r\t~\u007f\u00e9\ud83d\ude00\u0001"));
        }

        [Test]
        public void ValuesItCannotWriteFailTheWholeEncode()
        {
            Assert.IsNull(JsonHelper.Encode(1.5m));
            Assert.IsNull(JsonHelper.Encode(new ArrayList { 1, new object() }));
            Assert.IsNull(JsonHelper.Encode(Table("a", List(DayOfWeek.Monday))));
            Assert.IsNull(JsonHelper.Encode(double.NaN));
            Assert.IsNull(JsonHelper.Encode(List(1.0, float.PositiveInfinity)));
            ArrayList holdsItself = new ArrayList();
            holdsItself.Add(holdsItself);
            Assert.IsNull(JsonHelper.Encode(holdsItself));
        }

        [Test]
        public void WrittenValuesReadBackAsTheyWere()
        {
            object[] values = {
                List(),
                Table(),
                List(0.0, -1.0, 123456789012345.0, 1.5e-10, -2.5e300, true, false, null, "", "with \"quotes\" \\ / and\ttabs\r\n"),
                Table("name", "Ann", "scores", List(1.0, 2.0), "nested", Table("deep", List(Table("x", null))), "", 0.0),
            };
            foreach (object value in values)
            {
                string json = JsonHelper.Encode(value);
                Assert.IsTrue(DeepEqual(value, JsonHelper.Decode(json)), json);
                Assert.IsTrue(JsonHelper.LastDecodeSuccessful(), json);
            }
            // Characters outside printable ASCII come back as references: the reader does not decode
            // \u escapes.
            Assert.AreEqual("&#x00e9;&#xd83d;&#xde00;", JsonHelper.Decode(JsonHelper.Encode("\u00e9\ud83d\ude00")));
        }
    }
}
