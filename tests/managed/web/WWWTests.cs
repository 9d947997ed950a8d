// Tests of the scripts' WWW against the test HTTP server that orvik-http-test-server runs beside
// the runner (its base URL in ORVIK_TEST_HTTP_URL). The runner has no frame loop: the tests move
// the requests on themselves.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Net;
using System.Net.Sockets;
using System.Runtime.CompilerServices;
using System.Text;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikTestSupport
{
    public static class EngineLog
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Take();
    }

    public static class WebRequests
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Pump();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int RunningCount();
    }
}

namespace OrvikWebTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class WWWTests
    {
        static readonly TimeSpan kDeadline = TimeSpan.FromSeconds(60);

        static string Url(string path)
        {
            string server = Environment.GetEnvironmentVariable("ORVIK_TEST_HTTP_URL");
            Assert.IsNotNull(server, "run under orvik-http-test-server");
            return server + path;
        }

        static void PumpUntil(Func<bool> done)
        {
            DateTime end = DateTime.UtcNow + kDeadline;
            while (!done())
            {
                Assert.Less(DateTime.UtcNow, end, "the request did not end in time");
                WebRequests.Pump();
                System.Threading.Thread.Yield();
            }
        }

        static WWW Finish(WWW request)
        {
            PumpUntil(() => request.isDone);
            return request;
        }

        [SetUp]
        public void ForgetEarlierLogs()
        {
            EngineLog.Take();
        }

        [TearDown]
        public void EveryTransferEnds()
        {
            PumpUntil(() => WebRequests.RunningCount() == 0);
        }

        [Test]
        public void AFormPostsItsBodyWithItsContentType()
        {
            WebForm form = new WebForm();
            form.AddTextField("name", "a b");
            form.AddTextField("n", 3);
            WWW echo = Finish(new WWW(Url("/echo"), form));
            Assert.IsNull(echo.error);
            Assert.AreEqual("name=a+b&n=3", echo.text);
            WWW sent = Finish(new WWW(Url("/headers"), form));
            StringAssert.StartsWith("POST\n", sent.text);
            StringAssert.Contains("\nContent-Type: application/x-www-form-urlencoded\n", sent.text);
        }

        [Test]
        public void APostSendsItsBodyAndTheTablesHeadersAsText()
        {
            Hashtable headers = new Hashtable();
            headers["X-Count"] = 7;
            headers["X-Name"] = "runner";
            WWW echo = Finish(new WWW(Url("/echo"), Encoding.UTF8.GetBytes("h\u00e9llo"), headers));
            Assert.IsNull(echo.error);
            Assert.AreEqual("h\u00e9llo", echo.text);
            Assert.AreEqual(echo.text, echo.DecodedText);
            Assert.AreEqual(6, echo.size);
            Assert.AreEqual(6, echo.bytes.Length);
            Assert.AreEqual(1.0f, echo.progress);
            Assert.AreEqual(1.0f, echo.uploadProgress);
            Assert.AreEqual(Url("/echo"), echo.url);
            Assert.AreEqual(0, echo.ResponseHeaderTable.Count);

            WWW sent = Finish(new WWW(Url("/headers"), new byte[] { 1, 2, 3 }, headers));
            StringAssert.StartsWith("POST\n", sent.text);
            StringAssert.Contains("\nX-Count: 7\n", sent.text);
            StringAssert.Contains("\nX-Name: runner\n", sent.text);
            StringAssert.Contains("\nContent-Length: 3\n", sent.text);

            // Without a body: a GET, the headers still sent.
            foreach (byte[] body in new byte[][] { null, new byte[0] })
            {
                WWW get = Finish(new WWW(Url("/headers"), body, headers));
                StringAssert.StartsWith("GET\n", get.text);
                StringAssert.Contains("\nX-Count: 7\n", get.text);
                StringAssert.DoesNotContain("Content-Length", get.text);
            }
            Assert.AreEqual("", EngineLog.Take());
        }

        [Test]
        public void HeaderTablesWithNullsOrOtherEntriesRaise()
        {
            Hashtable headers = new Hashtable();
            headers["X-Null"] = null;
            Assert.Throws<NullReferenceException>(() => new WWW(Url("/echo"), null, headers));
        }

        [Test]
        public void CredentialsOfTheAuthorityAnswerTheChallengeAndLeaveTheUrl()
        {
            string withCredentials = Url("/auth").Replace("http://", "http://user:pw@");
            WWW request = Finish(new WWW(withCredentials));
            Assert.AreEqual("secret", request.text);
            Assert.AreEqual(Url("/auth"), request.url);
        }

        [Test]
        public void ProgressWithoutALengthStaysZero()
        {
            WWW request = Finish(new WWW(Url("/nolength")));
            Assert.AreEqual(1000, request.size);
            Assert.AreEqual(0.0f, request.progress);
        }

        [Test]
        public void AFailedDownloadHasAnErrorAndNoData()
        {
            WWW cut = Finish(new WWW(Url("/cut")));
            Assert.IsNotNull(cut.error);
            Assert.AreEqual(0, cut.size);
            Assert.AreEqual(0, cut.bytes.Length);
            Assert.AreEqual("", cut.text);
        }

        [Test]
        public void GetURLWaitsForTheWholeText()
        {
            Assert.AreEqual("onetwothree", WWW.GetURL(Url("/chunks")));
            Assert.AreEqual("", EngineLog.Take());

            string refused = ClosedPortUrl();
            Assert.AreEqual("", WWW.GetURL(refused));
            string log = EngineLog.Take();
            StringAssert.StartsWith("GetURL failed for " + refused + ": ", log);
            Assert.AreEqual(1, log.Split('\n').Length - 1, log);
        }

        static string ClosedPortUrl()
        {
            TcpListener listener = new TcpListener(IPAddress.Loopback, 0);
            listener.Start();
            int port = ((IPEndPoint)listener.LocalEndpoint).Port;
            listener.Stop();
            return "http://127.0.0.1:" + port + "/";
        }

        [Test]
        public void DisposedRequestsRaiseExceptTheirError()
        {
            WWW request = new WWW(Url("/stall"));
            Assert.Throws<OrvikException>(() => { string unused = request.DecodedText; });
            Assert.Throws<OrvikException>(() => { Dictionary<string, string> unused = request.ResponseHeaderTable; });
            request.Dispose();
            request.Dispose();
            Assert.AreEqual("WWW request was cancelled", request.error);
            NullReferenceException raised = Assert.Throws<NullReferenceException>(() => { bool unused = request.isDone; });
            Assert.AreEqual("WWW class has already been disposed.", raised.Message);
            Assert.Throws<NullReferenceException>(() => { byte[] unused = request.bytes; });
            Assert.Throws<NullReferenceException>(() => { string unused = request.url; });
            Assert.Throws<NullReferenceException>(() => request.threadPriority = ThreadPriority.Low);
            Assert.Throws<NullReferenceException>(() => request.LoadOrvikWeb());
        }

        [Test]
        public void ThreadPriorityIsKept()
        {
            WWW request = Finish(new WWW(Url("/text")));
            Assert.AreEqual(ThreadPriority.Normal, request.threadPriority);
            request.threadPriority = ThreadPriority.High;
            Assert.AreEqual(ThreadPriority.High, request.threadPriority);
            request.LoadOrvikWeb();
            Assert.AreEqual("Requested loading orvik web file " + Url("/text") +
                            ". This will only be loaded in the web player.\n", EngineLog.Take());
        }

        [Test]
        public void CachedRequestsAreDoneWithTheUnsupportedError()
        {
            WWW cached = WWW.OpenCached(Url("/text"), 3);
            Assert.IsTrue(cached.isDone);
            Assert.AreEqual("Caching is not supported on this platform.", cached.error);
            Assert.AreEqual(Url("/text"), cached.url);
            Assert.IsNull(cached.bytes);
            Assert.AreEqual("WWWCached data can only be accessed using the assetBundle property!\n", EngineLog.Take());
            cached.Dispose();
        }

        [Test]
        public void DownloadedPicturesBecomeTextures()
        {
            Texture2D source = new Texture2D(2, 1, TextureFormat.ARGB32, false);
            source.SetPixels(new Color[] { new Color(1f, 0f, 0f, 1f), new Color(0f, 0f, 1f, 1f) });
            WWW picture = Finish(new WWW(Url("/echo"), source.EncodeToPNG()));
            Texture2D texture = picture.texture;
            Assert.AreEqual(2, texture.width);
            Assert.AreEqual(new Color(0f, 0f, 1f, 1f), texture.GetPixel(1, 0));
            Assert.AreNotSame(texture, picture.texture, "a new texture on every read");

            Texture2D into = new Texture2D(16, 16, TextureFormat.RGB24, false);
            picture.LoadImageIntoTexture(into);
            Assert.AreEqual(2, into.width);
            Assert.AreEqual(TextureFormat.ARGB32, into.format);
            Assert.Throws<NullReferenceException>(() => picture.LoadImageIntoTexture(null));

            WWW garbage = Finish(new WWW(Url("/echo"), new byte[] { 1, 2, 3, 4 }));
            Texture2D questionMark = garbage.texture;
            Assert.AreEqual(8, questionMark.width);
            Assert.AreEqual(TextureFormat.RGB24, questionMark.format);
            garbage.LoadImageIntoTexture(into);
            Assert.AreEqual(8, into.height);

            WWW cached = WWW.OpenCached(Url("/text"), 3);
            Assert.IsNull(cached.texture);
            cached.LoadImageIntoTexture(into);
            Assert.AreEqual("WWWCached data can only be accessed using the assetBundle property!\n" +
                            "WWWCached data can only be accessed using the assetBundle property!\n", EngineLog.Take());
            cached.Dispose();
            picture.Dispose();
            Assert.Throws<NullReferenceException>(() => { Texture2D unused = picture.texture; });
        }

        [Test]
        public void HeaderTextParsesByUpperCasedNameAndTheLastValueStands()
        {
            Dictionary<string, string> table = WWW.ParseHeaderText("Content-Type: text/plain\ncontent-type: a: b\nno separator\n");
            Assert.AreEqual(1, table.Count);
            Assert.AreEqual("a: b", table["CONTENT-TYPE"]);
            Assert.Throws<ArgumentException>(() => WWW.ParseHeaderText(null));
        }
    }
}
