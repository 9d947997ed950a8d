// Fixture scripts of the network code's script side: RPC methods of every supported parameter
// type and a few that must be refused, a second script sharing a method name, and scripts that
// pack state in OnSerializeNetworkView. Each logs what reached it to CallLog.
using System;
using System.Collections;
using System.Globalization;
using System.Reflection;
using OrvikEngine;

namespace ScriptFixture
{
    public class RPCTarget : MonoBehaviour
    {
        static string Text(float value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        [RPC]
        void Every(bool b, int i, float f, string s, NetworkPlayer p, NetworkViewID id, Vector3 v, Quaternion q, byte[] bytes)
        {
            CallLog.Add(string.Format("Every {0} {1} {2} {3} {4} {5} {6},{7},{8} {9},{10},{11},{12} {13}", b, i, Text(f), s,
                p, id, Text(v.x), Text(v.y), Text(v.z), Text(q.x), Text(q.y), Text(q.z), Text(q.w),
                BitConverter.ToString(bytes)));
        }

        [RPC]
        void WithInfo(int i, NetworkMessageInfo info)
        {
            CallLog.Add(string.Format("WithInfo {0} from {1} at {2}", i, info.sender,
                info.timestamp.ToString(CultureInfo.InvariantCulture)));
        }

        [RPC]
        void Real(float f)
        {
            CallLog.Add("Real " + Text(f));
        }

        [RPC]
        void Words(string s)
        {
            CallLog.Add("Words " + (s == null ? "null" : s.Length.ToString()));
        }

        [RPC]
        void Bytes(byte[] bytes)
        {
            CallLog.Add("Bytes " + (bytes == null ? "null" : bytes.Length.ToString()));
        }

        [RPC]
        void Wide(long value)
        {
            CallLog.Add("Wide");
        }

        [RPC]
        IEnumerator Later(int i)
        {
            CallLog.Add("Later " + i);
            yield return null;
            CallLog.Add("Later resumed");
        }

        [RPC]
        void Shared(int i)
        {
            CallLog.Add("first " + i);
        }

        void Unmarked(int i)
        {
            CallLog.Add("Unmarked");
        }

        // Marked in RPCSecond, so a peer may name it.
        void Plain(int i)
        {
            CallLog.Add("Plain");
        }
    }

    public class RPCSecond : MonoBehaviour
    {
        [RPC]
        void Shared(int i)
        {
            CallLog.Add("second " + i);
        }

        [RPC]
        void Plain(int i)
        {
            CallLog.Add("second Plain");
        }
    }

    // Packs a number, a real and a text; keeps the stream it was given.
    public class StateScript : MonoBehaviour
    {
        public int m_Number;
        public float m_Real;
        public string m_Text = "";
        public static BitStream s_Kept;

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            stream.Serialize(ref m_Number);
            stream.Serialize(ref m_Real);
            stream.Serialize(ref m_Text);
            s_Kept = stream;
            CallLog.Add(string.Format("Serialize {0} {1} {2} {3}", stream.isReading ? "reading" : "writing", m_Number,
                m_Real.ToString(CultureInfo.InvariantCulture), m_Text));
        }

        // What a kept stream does after the call.
        public static string UseKeptStream()
        {
            try
            {
                int number = 1;
                s_Kept.Serialize(ref number);
                return "no exception";
            }
            catch (NullReferenceException e)
            {
                return "NullReferenceException '" + e.Message + "'";
            }
        }
    }

    // Packs the raw bool call with 7, as no public member can.
    public class RawBoolScript : MonoBehaviour
    {
        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            object[] arguments = {7};
            typeof(BitStream).GetMethod("Serializeb", BindingFlags.Instance | BindingFlags.NonPublic)
                .Invoke(stream, arguments);
            CallLog.Add("Serializeb " + arguments[0]);
        }
    }
}
