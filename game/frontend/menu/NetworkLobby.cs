// Brings two devices into one game (game mode 2): after each player chose whether this device acts
// first (turn 0) or second (turn 1), the devices exchange their turns, the first device's play
// type and events and each device's athlete over the peer link's lobby channel, and whichever
// device learns last that both athletes are known starts the discipline. Received fields are
// parsed strictly by member name; a text with a wrong kind, value or count is dropped with one log
// line. Main thread only.
using System;
using System.Collections.Generic;
using System.Text;
using OrvikEngine;
using Object = OrvikEngine.Object;

public class NetworkLobby : MonoBehaviour
{
    public const string SameTurnFormat = "Both devices chose to play {0}. Choose again, one device first and one second.";
    public const string FirstTurnText = "first";
    public const string SecondTurnText = "second";
    public const string OtherPlayerName = "Opponent";
    public const string Heading = "Two devices";
    public const string WaitingForPlayType = "Waiting for the game type";
    public const string PlayTypeArrived = "Game type chosen";
    public const string WaitingForEvent = "Waiting for the event";
    public const string EventArrived = "Event chosen";
    public const string WaitingForAthlete = "Waiting for the other athlete";
    public const string AthleteArrived = "Both athletes ready";
    const string kLogPrefix = "Lobby: ";

    public MainMenuController controller;
    public NetworkPeer peer;
    public bool expectDisconnect;
    public bool playTypeReceived;
    public bool eventReceived;
    public bool athleteStatus;
    public bool peerAthleteReceived;
    public bool ownAthleteSent;

    bool m_Subscribed;

    internal MenuGui Gui = new MenuGui();
    // Where this device's texts go; the peer link unless a test pairs two lobbies.
    internal Action<string> Sender;

    public void Start()
    {
        if (controller == null)
            controller = (MainMenuController)FindObjectOfType(typeof(MainMenuController));
        if (peer == null)
            peer = (NetworkPeer)FindObjectOfType(typeof(NetworkPeer));
        Subscribe();
    }

    public void Subscribe()
    {
        if (m_Subscribed)
            return;
        m_Subscribed = true;
        if (peer != null)
        {
            peer.PeerConnected += OnPeerConnected;
            peer.PeerDisconnected += OnPeerDisconnected;
            peer.LobbyMessage += OnLobbyMessage;
        }
        if (controller != null)
            controller.MenuOptionSelected += OnOptionSelected;
        PeerSession.Current.PeerListCleared += OnPeerListCleared;
    }

    public void Unsubscribe()
    {
        if (!m_Subscribed)
            return;
        m_Subscribed = false;
        if (peer != null)
        {
            peer.PeerConnected -= OnPeerConnected;
            peer.PeerDisconnected -= OnPeerDisconnected;
            peer.LobbyMessage -= OnLobbyMessage;
        }
        if (controller != null)
            controller.MenuOptionSelected -= OnOptionSelected;
        PeerSession.Current.PeerListCleared -= OnPeerListCleared;
    }

    public void OnDestroy()
    {
        Unsubscribe();
    }

    public void ShowPeerPicker()
    {
        PeerSession.Current.ShowPeerPicker(false);
    }

    public void DrawPage()
    {
        const string style = MainMenuController.MessageStyle;
        Gui.Label(new Rect(213f, 240f, 639f, 120f), Heading, style);
        Gui.Label(new Rect(213f, 319.5f, 639f, 120f), playTypeReceived ? PlayTypeArrived : WaitingForPlayType, style);
        Gui.Label(new Rect(213f, 426f, 639f, 120f), eventReceived ? EventArrived : WaitingForEvent, style);
        // The third line follows the other device's athlete.
        athleteStatus = peerAthleteReceived;
        Gui.Label(new Rect(213f, 532.53f, 639f, 120f), athleteStatus ? AthleteArrived : WaitingForAthlete, style);
    }

    internal void OnPeerConnected()
    {
        Send(LobbyMessageKind.Turn, ((LobbyTurn)GameSession.Instance.NetworkTurn).ToString());
    }

    internal void OnPeerDisconnected()
    {
        if (expectDisconnect)
        {
            expectDisconnect = false;
            return;
        }
        controller.SelectOption(MainMenu.MenuOption.Home);
    }

    internal void OnPeerListCleared()
    {
        controller.SelectOption(MainMenu.MenuOption.Home);
    }

    internal void OnOptionSelected(MainMenu.MenuOption option)
    {
        GameSession session = GameSession.Instance;
        if (session.GameMode != GameModeEnum.TwoDevices)
            return;
        bool first = session.NetworkTurn == 0;
        switch (option)
        {
        case MainMenu.MenuOption.AthleteSelect:
            if (!first)
                break;
            if (session.PlayType == PlayTypeEnum.SingleEvent)
            {
                Send(LobbyMessageKind.EventChoice, session.CurrentEvent.ToString());
            }
            else if (session.PlayType == PlayTypeEnum.Competition)
            {
                StringBuilder body = new StringBuilder();
                foreach (EventEnum gameEvent in session.Programme)
                    body.Append(gameEvent.ToString()).Append(NetworkPeer.FieldSeparator);
                Send(LobbyMessageKind.Programme, body.ToString());
            }
            break;
        case MainMenu.MenuOption.EventSelect:
        case MainMenu.MenuOption.CompetitionSetup:
            if (first)
                Send(LobbyMessageKind.PlayType, session.PlayType.ToString());
            break;
        case MainMenu.MenuOption.Lobby:
            if (controller.LobbyStep != 3)
                break;
            PlayerProfile own = first ? session.PlayerOneProfile : session.PlayerTwoProfile;
            Send(LobbyMessageKind.Athlete, ((LobbyAthlete)own.AthleteIndex).ToString());
            ownAthleteSent = true;
            if (peerAthleteReceived)
                controller.SelectOption(MainMenu.MenuOption.StartEvent);
            break;
        }
    }

    void Send(LobbyMessageKind kind, string body)
    {
        string text = kind + NetworkPeer.FieldSeparator + body;
        if (Sender != null)
            Sender(text);
        else if (peer != null)
            peer.SendReliable(PeerChannel.Lobby, PeerMessageClass.Athlete, text);
    }

    // A lobby text as the peer link delivers it: the message class, the kind, the values.
    internal void OnLobbyMessage(string text)
    {
        IList<string> parts = NetworkPeer.SplitFields(text);
        LobbyMessageKind kind;
        if (parts.Count < 2 || !NetworkPeer.TryParseName(parts[1], out kind))
        {
            Drop("no lobby message", text);
            return;
        }
        int values = parts.Count - 2;
        GameSession session = GameSession.Instance;
        switch (kind)
        {
        case LobbyMessageKind.PlayType:
        {
            PlayTypeEnum playType;
            if (values != 1 || !NetworkPeer.TryParseName(parts[2], out playType) || playType == PlayTypeEnum.Unchosen)
            {
                Drop("a bad play type", text);
                return;
            }
            session.PlayType = playType;
            playTypeReceived = true;
            controller.LobbyStep = 2;
            break;
        }
        case LobbyMessageKind.EventChoice:
        {
            EventEnum gameEvent;
            if (values != 1 || !NetworkPeer.TryParseName(parts[2], out gameEvent))
            {
                Drop("a bad event", text);
                return;
            }
            session.CurrentEvent = gameEvent;
            eventReceived = true;
            controller.SelectOption(MainMenu.MenuOption.AthleteSelect);
            break;
        }
        case LobbyMessageKind.Programme:
        {
            List<EventEnum> programme = new List<EventEnum>(CompetitionSetupMenu.ProgrammeLength);
            for (int i = 2; i < parts.Count; ++i)
            {
                EventEnum gameEvent;
                if (!NetworkPeer.TryParseName(parts[i], out gameEvent))
                    break;
                programme.Add(gameEvent);
            }
            if (values != CompetitionSetupMenu.ProgrammeLength || programme.Count != values)
            {
                Drop("a bad programme", text);
                return;
            }
            session.Programme = programme;
            session.StartCompetition();
            eventReceived = true;
            controller.SelectOption(MainMenu.MenuOption.AthleteSelect);
            break;
        }
        case LobbyMessageKind.Athlete:
        {
            LobbyAthlete athlete;
            if (values != 1 || !NetworkPeer.TryParseName(parts[2], out athlete))
            {
                Drop("a bad athlete", text);
                return;
            }
            PlayerProfile other = new PlayerProfile((int)athlete, OtherPlayerName);
            if (session.NetworkTurn == 0)
                session.PlayerTwoProfile = other;
            else
                session.PlayerOneProfile = other;
            PeerAthleteKnown();
            break;
        }
        case LobbyMessageKind.AthleteReady:
            PeerAthleteKnown();
            break;
        case LobbyMessageKind.Turn:
        {
            LobbyTurn turn;
            if (values != 1 || !NetworkPeer.TryParseName(parts[2], out turn))
            {
                Drop("a bad turn", text);
                return;
            }
            OnTurn((int)turn);
            break;
        }
        }
    }

    void PeerAthleteKnown()
    {
        peerAthleteReceived = true;
        if (ownAthleteSent)
            controller.SelectOption(MainMenu.MenuOption.StartEvent);
    }

    void OnTurn(int otherTurn)
    {
        int own = GameSession.Instance.NetworkTurn;
        if (otherTurn == own)
        {
            expectDisconnect = true;
            PeerSession.Current.InvalidateSession();
            controller.ShowMessage(string.Format(SameTurnFormat, own == 0 ? FirstTurnText : SecondTurnText));
            return;
        }
        if (own == 0)
        {
            controller.SelectOption(MainMenu.MenuOption.PlayTypeSelect);
        }
        else
        {
            controller.LobbyStep = 1;
            controller.SelectOption(MainMenu.MenuOption.Lobby);
        }
    }

    static void Drop(string why, string text)
    {
        GameLog.Print(kLogPrefix + "dropped " + why + ": " + NetworkPeer.LogText(text));
    }
}
