// The network probe's cube: the RPCs of the session. Clones on every peer report what reaches
// them, and each instance says when it wakes and first updates: the template in the assets never
// should, since it stays out of the scene.
using OrvikEngine;

namespace NetProbeScripts
{
    public class NetCube : MonoBehaviour
    {
        float m_StopX;
        bool m_Stopped;
        bool m_Updated;

        NetworkView View
        {
            get { return GetComponent(typeof(NetworkView)) as NetworkView; }
        }

        bool IsClone
        {
            get { return View.viewID != NetworkViewID.unassigned; }
        }

        void Awake()
        {
            NetProbe.Print("NetProbe cube awake " + name);
        }

        void OnNetworkInstantiate(NetworkMessageInfo info)
        {
            NetProbe.Print("NetProbe cube " + name + " from " + info.sender + " view " + View.viewID);
        }

        [RPC]
        void Greet(int number, string text, Vector3 vector, NetworkMessageInfo info)
        {
            NetProbe.Print(string.Format("NetProbe Greet {0} {1} {2},{3},{4} from {5}", number, text,
                NetProbe.Text(vector.x), NetProbe.Text(vector.y), NetProbe.Text(vector.z), info.sender));
        }

        [RPC]
        void Stopped(float x)
        {
            m_StopX = x;
            m_Stopped = true;
        }

        [RPC]
        void FromClient(string text, NetworkMessageInfo info)
        {
            NetProbe.Print("NetProbe FromClient " + text + " from " + info.sender);
            View.RPC("Bye", info.sender);
        }

        [RPC]
        void Bye()
        {
            NetProbe.Print("NetProbe Bye");
            Network.Disconnect();
            Application.Quit();
        }

        void Update()
        {
            if (!m_Updated)
                NetProbe.Print("NetProbe cube update " + name);
            m_Updated = true;
            if (!m_Stopped || !IsClone)
                return;
            float x = transform.position.x;
            if (Mathf.Abs(x - m_StopX) > 1e-5f)
                return;
            m_Stopped = false;
            NetProbe.Print("NetProbe client cube at " + NetProbe.Text(x));
            View.RPC("FromClient", RPCMode.Server, "done");
        }
    }
}
