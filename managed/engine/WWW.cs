// A script's handle of one HTTP request (GET, or POST with a body) or cached download. Poll
// isDone or yield the object from a coroutine, which resumes once the request is done; then
// read the result. Dispose cancels an unfinished request; after it every member but error
// raises, and error reports the cancellation.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Text;
using System.Threading;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class WWW : IDisposable
    {
        // The engine request, written by the engine at a fixed offset: keep it the first field.
        internal IntPtr m_Ptr;

        const string kHeaderSeparator = ": ";
        // The response header naming the text encoding of the downloaded bytes.
        const string kCharsetHeader = "CHARSET";

        public WWW(string url) : this(url, null, null)
        {
        }

        public WWW(string url, byte[] postData) : this(url, postData, null)
        {
        }

        // A body of at least one byte makes a POST; the headers go with either method.
        public WWW(string url, byte[] postData, Hashtable headers)
        {
            InitWWW(url, postData, FlattenHeaders(headers));
        }

        // The form's body and content-type header, read once here.
        public WWW(string url, WebForm form) : this(url, form.Body, form.Headers)
        {
        }

        // A download through the cache.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern WWW(string url, int version);

        public static WWW OpenCached(string url, int version)
        {
            return new WWW(url, version);
        }

        // The text at the URL, fetched before returning; the empty string when that failed.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetURL(string url);

        public static string EncodeUrl(string s)
        {
            return EncodeUrl(s, Encoding.UTF8);
        }

        public static string EncodeUrl(string s, Encoding e)
        {
            return string.IsNullOrEmpty(s) ? s : WebUrlCoder.Encode(s, e);
        }

        public static string DecodeUrl(string s)
        {
            return DecodeUrl(s, Encoding.UTF8);
        }

        // Text with nothing to decode comes back as the same instance.
        public static string DecodeUrl(string s, Encoding e)
        {
            if (s == null || (s.IndexOf('%') < 0 && s.IndexOf('+') < 0))
                return s;
            return WebUrlCoder.Decode(s, e);
        }

        public void Dispose()
        {
            DestroyWWW(true);
        }

        ~WWW()
        {
            DestroyWWW(false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void DestroyWWW(bool cancel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InitWWW(string url, byte[] postData, string[] headers);

        // Key and value alternately, in the table's order.
        internal static string[] FlattenHeaders(Hashtable headers)
        {
            if (headers == null)
                return new string[0];
            string[] flattened = new string[headers.Count * 2];
            int i = 0;
            IEnumerator entries = headers.GetEnumerator();
            try
            {
                while (entries.MoveNext())
                {
                    DictionaryEntry entry = (DictionaryEntry)entries.Current;
                    flattened[i++] = entry.Key.ToString();
                    flattened[i++] = entry.Value.ToString();
                }
            }
            finally
            {
                IDisposable disposable = entries as IDisposable;
                if (disposable != null)
                    disposable.Dispose();
            }
            return flattened;
        }

        // Response headers by upper-cased name (none are recorded on this platform).
        public Dictionary<string, string> ResponseHeaderTable
        {
            get
            {
                if (!isDone)
                    throw new OrvikException("WWW is not finished downloading yet");
                return ParseHeaderText(responseHeadersString);
            }
        }

        // "Name: value" lines; lines without the separator are skipped, a repeated name keeps
        // its last value.
        public static Dictionary<string, string> ParseHeaderText(string text)
        {
            if (text == null)
                throw new ArgumentException("The header text may not be null");
            Dictionary<string, string> table = new Dictionary<string, string>();
            StringReader reader = new StringReader(text);
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                int separator = line.IndexOf(kHeaderSeparator, StringComparison.Ordinal);
                if (separator == -1)
                    continue;
                table[line.Substring(0, separator).ToUpper()] = line.Substring(separator + kHeaderSeparator.Length);
            }
            return table;
        }

        // The downloaded bytes as text, in the response's encoding, else UTF-8.
        public string DecodedText
        {
            get
            {
                if (!isDone)
                    throw new OrvikException("WWW is not ready downloading yet");
                byte[] data = bytes;
                Encoding encoding = null;
                try
                {
                    string name;
                    if (ResponseHeaderTable.TryGetValue(kCharsetHeader, out name))
                        encoding = Encoding.GetEncoding(name);
                }
                catch (ThreadAbortException)
                {
                    throw;
                }
                catch (Exception)
                {
                }
                if (encoding == null)
                    encoding = Encoding.UTF8;
                return encoding.GetString(data, 0, data.Length);
            }
        }

        public string text
        {
            get { return DecodedText; }
        }

        private extern string responseHeadersString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A 3D audio clip streamed from the download; null when its file type cannot stream here.
        public AudioClip GetAudioClip()
        {
            return GetAudioClip(true);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AudioClip GetAudioClip(bool threeD);

        // Ogg Vorbis does not stream on this platform: always null, with the reason logged.
        public extern AudioClip oggVorbis
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A new texture holding the downloaded PNG or JPEG picture; an 8 x 8 question mark before
        // the download is done or when the bytes are no picture.
        public extern Texture2D texture
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Loads the downloaded picture into tex (size, format and pixels); nothing before the
        // download is done.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadImageIntoTexture(Texture2D tex);

        // The downloaded bytes; empty until the download succeeded.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The asset bundle the downloaded web stream holds (the same object on every read); null,
        // with the reason logged, when the download is no bundle.
        public extern AssetBundle assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int size
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Null unless the download failed.
        public extern string error
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Received over expected bytes, 0 to 1; 0 while the server has not said how many.
        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // 1 once the server answered.
        public extern float uploadProgress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The request's URL without user name and password.
        public extern string url
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Of the decompression of a downloaded web stream.
        public extern ThreadPriority threadPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Web files are loaded only by the web player: this logs the request.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadOrvikWeb();
    }
}
