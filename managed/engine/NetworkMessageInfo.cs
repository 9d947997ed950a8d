// What a script learns of a received message: when it was sent (seconds of the network clock),
// by whom, and through which view. The engine's layout: 24 bytes, sender at 8, view at 12.
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkMessageInfo
    {
        double m_TimeStamp;
        NetworkPlayer m_Sender;
        NetworkViewID m_ViewID;

        public double timestamp
        {
            get { return m_TimeStamp; }
        }

        public NetworkPlayer sender
        {
            get { return m_Sender; }
        }

        public NetworkView networkView
        {
            get { return NetworkView.Find(m_ViewID); }
        }
    }
}
