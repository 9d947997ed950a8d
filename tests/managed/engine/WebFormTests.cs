// Tests of the web form: URL-encoded bodies of text forms, the multipart body of a form with a
// binary field (delimiters, part headers, default file names and types, encoded header words),
// the content-type header and the boundary's characters.
using System.Collections;
using System.Text;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class WebFormTests
    {
        static readonly byte[] s_Png = { 137, 80, 78, 71, 13, 10, 26, 10 };

        static string Boundary(WebForm form)
        {
            string type = (string)form.Headers["Content-Type"];
            const string start = "multipart/form-data; boundary=\"";
            StringAssert.StartsWith(start, type);
            StringAssert.EndsWith("\"", type);
            return type.Substring(start.Length, type.Length - start.Length - 1);
        }

        // Multipart bodies hold binary data: compared as Latin-1 text, one char per byte.
        static string Latin1(byte[] bytes)
        {
            return Encoding.GetEncoding("iso-8859-1").GetString(bytes);
        }

        [Test]
        public void TextFormsAreUrlEncoded()
        {
            WebForm empty = new WebForm();
            Hashtable headers = empty.Headers;
            Assert.AreEqual(1, headers.Count);
            Assert.AreEqual("application/x-www-form-urlencoded", headers["Content-Type"]);
            Assert.AreEqual(0, empty.Body.Length);

            WebForm form = new WebForm();
            form.AddTextField("a b", "x&y=z");
            form.AddTextField("n\u00e9", 42);
            form.AddTextField("l", "\u00e9", Encoding.GetEncoding("iso-8859-1"));
            Assert.AreEqual("application/x-www-form-urlencoded", form.Headers["Content-Type"]);
            Assert.AreEqual("a+b=x%26y%3Dz&n%C3%A9=42&l=%E9", Encoding.ASCII.GetString(form.Body));
        }

        [Test]
        public void ABinaryFieldMakesAMultipartBody()
        {
            WebForm form = new WebForm();
            form.AddTextField("t", "v\u00e9");
            form.AddBinaryField("img", s_Png);
            string b = Boundary(form);
            string expected =
                "\r\n--" + b + "\r\n" +
                "Content-Type: text/plain; charset=\"utf-8\"\r\n" +
                "Content-Disposition: form-data; name=\"t\"\r\n\r\n" +
                "v\u00c3\u00a9" +
                "\r\n--" + b + "\r\n" +
                "Content-Type: image/png\r\n" +
                "Content-Disposition: form-data; name=\"img\"; filename=\"img.png\"\r\n\r\n" +
                Latin1(s_Png) +
                "\r\n--" + b + "--\r\n";
            Assert.AreEqual(expected, Latin1(form.Body));
        }

        [Test]
        public void BinaryFieldsGetDefaultFileNamesAndTypes()
        {
            // (contents, file name, type) -> (file name, type) in the part's headers.
            object[][] cases = {
                new object[] { s_Png, null, null, "f.png", "image/png" },
                new object[] { new byte[] { 137, 80, 78, 71, 13, 10, 26 }, null, null, "f.dat", "application/octet-stream" },
                new object[] { new byte[] { 1, 2, 3 }, null, null, "f.dat", "application/octet-stream" },
                new object[] { s_Png, "pic.bin", "image/x-mine", "pic.bin", "image/x-mine" },
                new object[] { new byte[0], "e.txt", null, "e.txt", "application/octet-stream" },
            };
            foreach (object[] c in cases)
            {
                WebForm form = new WebForm();
                form.AddBinaryField("f", (byte[])c[0], (string)c[1], (string)c[2]);
                string body = Latin1(form.Body);
                StringAssert.Contains("Content-Type: " + c[4] + "\r\n", body);
                StringAssert.Contains("name=\"f\"; filename=\"" + c[3] + "\"\r\n\r\n" + Latin1((byte[])c[0]) + "\r\n--", body);
            }
        }

        [Test]
        public void NamesThatAreNotPlainTextBecomeEncodedWords()
        {
            // name -> its header form in the part's Content-Disposition.
            string[][] cases = {
                new[] { "plain name", "plain name" },
                new[] { "n\u00e9", "=?utf-8?Q?n=C3=A9?=" },
                new[] { "a=?b", "=?utf-8?Q?a=3D=3Fb?=" },
                new[] { "line\r\nX-Bad: 1", "=?utf-8?Q?line=0D=0AX-Bad=3A_1?=" },
                new[] { "say \"hi\"", "=?utf-8?Q?say_=22hi=22?=" },
            };
            foreach (string[] c in cases)
            {
                WebForm form = new WebForm();
                form.AddBinaryField(c[0], new byte[] { 1 }, c[0] + ".x", null);
                string body = Encoding.UTF8.GetString(form.Body);
                StringAssert.Contains("; name=\"" + c[1] + "\"; filename=\"", body, c[0]);
            }
        }

        [Test]
        public void TheBoundaryIsFortyLettersAndDigits()
        {
            for (int n = 0; n < 20; ++n)
            {
                WebForm form = new WebForm();
                form.AddBinaryField("f", new byte[] { 0 });
                string boundary = Boundary(form);
                Assert.AreEqual(40, boundary.Length);
                foreach (char c in boundary)
                    Assert.IsTrue((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'), boundary);
            }
        }
    }
}
