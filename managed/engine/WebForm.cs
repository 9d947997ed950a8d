// A web form: named text and binary fields, in the order they were added, turned into a request
// body and its content-type header. Text-only forms are URL-encoded (HTML form encoding); the
// first binary field switches the form to multipart form data (RFC 2388) with a random
// 40-character boundary. Main thread (the boundary draws from the engine's random generator).
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace OrvikEngine
{
    public sealed class WebForm
    {
        const string kLineBreak = "\r\n";
        const string kDash = "--";
        const string kContentTypeLineStart = "Content-Type: ";
        const string kDispositionLineStart = "Content-Disposition: form-data; name=\"";
        const string kQuoteEnd = "\"";
        const string kFileNameStart = "; filename=\"";
        const string kEncodedWordStart = "=?";
        const string kEncodedWordMiddle = "?Q?";
        const string kEncodedWordEnd = "?=";
        const string kTextTypeStart = "text/plain; charset=\"";
        const string kTextTypeEnd = "\"";
        const string kPngSuffix = ".png";
        const string kBinarySuffix = ".dat";
        const string kPngType = "image/png";
        const string kBinaryType = "application/octet-stream";
        const string kHeaderName = "Content-Type";
        const string kMultipartTypeStart = "multipart/form-data; boundary=\"";
        const string kMultipartTypeEnd = "\"";
        const string kUrlEncodedType = "application/x-www-form-urlencoded";
        const string kFieldSeparator = "&";
        const string kValueSeparator = "=";
        const int kBoundaryLength = 40;
        static readonly byte[] s_PngSignature = { 137, 80, 78, 71, 13, 10, 26, 10 };

        // Parallel lists: index i describes field i.
        List<byte[]> m_Bodies;
        List<string> m_Names;
        List<string> m_FileNames; // null for text fields
        List<string> m_Types;
        byte[] m_Boundary;
        bool m_HasBinary;

        public WebForm()
        {
            m_Bodies = new List<byte[]>();
            m_Names = new List<string>();
            m_FileNames = new List<string>();
            m_Types = new List<string>();
            // Digits, then A-Z, then a-z: 62 equally likely characters.
            m_Boundary = new byte[kBoundaryLength];
            for (int i = 0; i < kBoundaryLength; ++i)
            {
                int r = Random.Range(48, 110);
                if (r > 57)
                    r += 7;
                if (r > 90)
                    r += 6;
                m_Boundary[i] = (byte)r;
            }
        }

        public void AddTextField(string fieldName, string value)
        {
            AddTextField(fieldName, value, Encoding.UTF8);
        }

        public void AddTextField(string fieldName, string value, Encoding e)
        {
            m_Names.Add(fieldName);
            m_FileNames.Add(null);
            m_Bodies.Add(e.GetBytes(value));
            m_Types.Add(kTextTypeStart + e.WebName + kTextTypeEnd);
        }

        public void AddTextField(string fieldName, int i)
        {
            AddTextField(fieldName, i.ToString());
        }

        public void AddBinaryField(string fieldName, byte[] contents)
        {
            AddBinaryField(fieldName, contents, null, null);
        }

        public void AddBinaryField(string fieldName, byte[] contents, string fileName)
        {
            AddBinaryField(fieldName, contents, fileName, null);
        }

        // Without a file name or type, PNG data gets ".png" and "image/png", anything else ".dat"
        // and the generic binary type. The array is kept, not copied.
        public void AddBinaryField(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            m_HasBinary = true;
            bool isPng = contents.Length >= s_PngSignature.Length;
            for (int i = 0; isPng && i < s_PngSignature.Length; ++i)
                isPng = contents[i] == s_PngSignature[i];
            if (fileName == null)
                fileName = fieldName + (isPng ? kPngSuffix : kBinarySuffix);
            if (mimeType == null)
                mimeType = isPng ? kPngType : kBinaryType;
            m_Names.Add(fieldName);
            m_FileNames.Add(fileName);
            m_Bodies.Add(contents);
            m_Types.Add(mimeType);
        }

        // A new table with the one content-type header of the body.
        public Hashtable Headers
        {
            get
            {
                Hashtable headers = new Hashtable();
                if (m_HasBinary)
                    headers[kHeaderName] = kMultipartTypeStart + Encoding.UTF8.GetString(m_Boundary) + kMultipartTypeEnd;
                else
                    headers[kHeaderName] = kUrlEncodedType;
                return headers;
            }
        }

        public byte[] Body
        {
            get { return m_HasBinary ? MultipartBody() : UrlEncodedBody(); }
        }

        byte[] MultipartBody()
        {
            using (MemoryStream body = new MemoryStream(1024))
            {
                for (int i = 0; i < m_Bodies.Count; ++i)
                {
                    WriteAscii(body, kLineBreak + kDash);
                    Write(body, m_Boundary);
                    WriteAscii(body, kLineBreak + kContentTypeLineStart);
                    Write(body, Encoding.UTF8.GetBytes(m_Types[i]));
                    WriteAscii(body, kLineBreak + kDispositionLineStart);
                    Write(body, Encoding.UTF8.GetBytes(HeaderForm(m_Names[i])));
                    WriteAscii(body, kQuoteEnd);
                    if (m_FileNames[i] != null)
                    {
                        WriteAscii(body, kFileNameStart);
                        Write(body, Encoding.UTF8.GetBytes(HeaderForm(m_FileNames[i])));
                        WriteAscii(body, kQuoteEnd);
                    }
                    WriteAscii(body, kLineBreak + kLineBreak);
                    Write(body, m_Bodies[i]);
                }
                WriteAscii(body, kLineBreak + kDash);
                Write(body, m_Boundary);
                WriteAscii(body, kDash + kLineBreak);
                return body.ToArray();
            }
        }

        byte[] UrlEncodedBody()
        {
            using (MemoryStream body = new MemoryStream(1024))
            {
                for (int i = 0; i < m_Bodies.Count; ++i)
                {
                    if (i > 0)
                        WriteAscii(body, kFieldSeparator);
                    Write(body, WebTranscoder.UrlEncode(Encoding.UTF8.GetBytes(m_Names[i])));
                    WriteAscii(body, kValueSeparator);
                    Write(body, WebTranscoder.UrlEncode(m_Bodies[i]));
                }
                return body.ToArray();
            }
        }

        // A name as a header parameter: itself when plain 7-bit text, else an encoded word. A
        // quote or backslash would end or escape the quoted parameter, so it is encoded too.
        static string HeaderForm(string text)
        {
            if (WebTranscoder.IsSevenBitClean(text) && text.IndexOf(kEncodedWordStart, System.StringComparison.Ordinal) < 0 && text.IndexOf('"') < 0 &&
                text.IndexOf('\\') < 0)
                return text;
            return kEncodedWordStart + Encoding.UTF8.WebName + kEncodedWordMiddle +
                WebTranscoder.QuotedPrintableEncode(text, Encoding.UTF8) + kEncodedWordEnd;
        }

        static void WriteAscii(MemoryStream stream, string text)
        {
            Write(stream, Encoding.ASCII.GetBytes(text));
        }

        static void Write(MemoryStream stream, byte[] bytes)
        {
            stream.Write(bytes, 0, bytes.Length);
        }
    }
}
