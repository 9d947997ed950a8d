// The network probe: a server or a client of one session on 127.0.0.1, its role and port taken
// from ORVIK_NETPROBE_ROLE and ORVIK_NETPROBE_PORT. The server instantiates the cube, calls a
// buffered RPC on every peer, moves the cube for 60 frames once a client joined and then tells
// where it stopped; the client follows the cube until it stands there, calls the server and leaves
// when the server answers. Each side quits when the other has gone. Alone, without a session, the
// probe clones the cube with Instantiate at (2, 0, 0) and lets the frames run out.
using System;
using System.Globalization;
using OrvikEngine;

namespace NetProbeScripts
{
    public class NetProbe : MonoBehaviour
    {
        public GameObject m_Cube;
        const int kMoveFrames = 60;
        const float kStep = 0.05f;

        GameObject m_Instance;
        int m_MovedFrames = -1;

        public static void Print(string line)
        {
            Console.WriteLine(line);
        }

        public static string Text(float value)
        {
            return value.ToString("0.000000", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            string role = Environment.GetEnvironmentVariable("ORVIK_NETPROBE_ROLE") ?? "";
            int port = int.Parse(Environment.GetEnvironmentVariable("ORVIK_NETPROBE_PORT") ?? "0", CultureInfo.InvariantCulture);
            if (role == "server")
                Print("NetProbe server start " + Network.InitializeServer(4, port, false));
            else if (role == "client")
                Print("NetProbe client connect " + Network.Connect("127.0.0.1", port));
            else if (role == "alone")
                Instantiate(m_Cube, new Vector3(2, 0, 0), Quaternion.Identity);
            else
                Application.Quit();
        }

        void OnServerInitialized()
        {
            Print("OnServerInitialized");
            m_Instance = Network.Instantiate(m_Cube, new Vector3(0, 0, 0), Quaternion.Identity, 0) as GameObject;
            if (m_Instance == null)
            {
                Print("NetProbe instantiate failed");
                Application.Quit();
                return;
            }
            (m_Instance.GetComponent(typeof(NetworkView)) as NetworkView).RPC("Greet", RPCMode.AllBuffered, 3, "\u00e9", new Vector3(1, 2, 3));
            Print("NetProbe server ready");
        }

        void OnPlayerConnected(NetworkPlayer player)
        {
            Print("OnPlayerConnected " + player);
            m_MovedFrames = 0;
        }

        void Update()
        {
            if (m_Instance == null || m_MovedFrames < 0 || m_MovedFrames >= kMoveFrames)
                return;
            Transform cube = m_Instance.transform;
            Vector3 position = cube.position;
            position.x += kStep;
            cube.position = position;
            if (++m_MovedFrames == kMoveFrames)
            {
                Print("NetProbe server cube stopped at " + Text(position.x));
                (m_Instance.GetComponent(typeof(NetworkView)) as NetworkView).RPC("Stopped", RPCMode.Others, position.x);
            }
        }

        void OnPlayerDisconnected(NetworkPlayer player)
        {
            Print("OnPlayerDisconnected " + player);
            Application.Quit();
        }

        void OnConnectedToServer()
        {
            Print("OnConnectedToServer");
        }

        void OnDisconnectedFromServer(NetworkDisconnection reason)
        {
            Print("OnDisconnectedFromServer " + reason);
            Application.Quit();
        }

        void OnFailedToConnect(NetworkConnectionError error)
        {
            Print("OnFailedToConnect " + error);
            Application.Quit();
        }
    }
}
