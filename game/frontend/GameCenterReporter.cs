// Connects the game to the platform's game service for the whole run: signs the local player in,
// keeps which achievements the player holds, reports discipline results and competition totals
// to their leaderboards and achievements by tier, and shows a banner when the service confirms
// an achievement. It lives on an object of the first scene and survives every load; the score
// reports are also static, and become the game's score reports when it wakes. Everything goes
// through GameCenterService. Achievement identifiers are a group word, '_' and a part holding
// the tier's word. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;
using AchievmentEvent = GameCenterSupport.AchievmentEvent;

public class GameCenterReporter : MonoBehaviour, IGameCenterReporter
{
    public const string BannerResource = "UI/AchievementBanner";
    // Every leaderboard and achievement identifier sent is one of the catalogue's (GameService.json
    // of the Data folder): an event's achievements are its leaderboard's identifier with the tier's
    // suffix, and the competition's group word is its leaderboard's.
    public const string CompetitionLeaderboard = "decathlon";
    public const string EventAchievementPrefix = "";
    public const string CompetitionGroup = CompetitionLeaderboard;
    // Two-device games played, and won.
    public const string GroupA = "duel";
    public const string GroupB = "victory";
    public const string CompetitionTitle = "Competition";
    public const string GroupATitle = "Two-Device Games";
    public const string GroupBTitle = "Two-Device Wins";
    public const string BannerHeading = "Achievement Unlocked";
    public const string BannerDefault = "Well done!";
    const string kBannerFormat = "{0}{1}{2}: {3}";
    const string kLogPrefix = "Game service: ";
    const char kIdentifierSeparator = '_';

    static readonly string[] s_Leaderboards = {
        "highjump", "discus", "longjump", "100m", "javelin", "1500m", "shotput", "400m", "hurdles", "polevault",
    };
    // Per tier 1 to 3: the event identifiers' suffix, the groups' format, the banner's text.
    static readonly string[] s_TierSuffixes = {
        "_" + AchievmentEvent.Tier1Word, "_" + AchievmentEvent.Tier2Word, "_" + AchievmentEvent.Tier3Word,
    };
    static readonly string[] s_TierFormats = {
        "{0}_" + AchievmentEvent.Tier1Word, "{0}_" + AchievmentEvent.Tier2Word, "{0}_" + AchievmentEvent.Tier3Word,
    };
    static readonly string[] s_TierTexts = { "Bronze", "Silver", "Gold" };

    public Dictionary<EventEnum, AchievmentEvent> eventAchievements;
    public AchievmentEvent competitionAchievements;
    public AchievmentEvent groupA;
    public AchievmentEvent groupB;
    public GameObject bannerPrefab;
    public float tier1Percent = 0.2f;
    public float tier2Percent = 0.1f;
    public float tier3Percent = 0.05f;

    public bool achievementsRequested { get; set; }

    IGameCenterService m_Service;
    bool m_AchievementEventsSubscribed;

    public void Awake()
    {
        DontDestroyOnLoad(gameObject);
        m_Service = GameCenterService.Current;
        m_Service.PlayerAuthenticated += SubscribeAchievementEvents;
        ScoreReports.UseDefault(() => new GameServiceScores());
        eventAchievements = new Dictionary<EventEnum, AchievmentEvent>();
        for (int i = 0; i < s_Leaderboards.Length; ++i)
            eventAchievements[(EventEnum)i] = new AchievmentEvent();
        competitionAchievements = new AchievmentEvent();
        groupA = new AchievmentEvent();
        groupB = new AchievmentEvent();
        // Signed in before this run's reporter woke: no sign-in event will come. A sign-in that
        // completes inside Authenticate raises the event, which asks already.
        bool signedInBefore = m_Service.IsPlayerAuthenticated;
        Authenticate();
        if (signedInBefore)
            SubscribeAchievementEvents();
        bannerPrefab = Resources.Load(BannerResource) as GameObject;
        if (bannerPrefab == null)
            GameLog.Print(kLogPrefix + "no banner at " + BannerResource + "; confirmed achievements show none");
    }

    // A reporter gone takes no more answers.
    public void OnDestroy()
    {
        if (m_Service == null)
            return;
        m_Service.PlayerAuthenticated -= SubscribeAchievementEvents;
        if (m_AchievementEventsSubscribed)
        {
            m_Service.AchievementReported -= OnAchievementReported;
            m_Service.AchievementsLoaded -= OnAchievementsLoaded;
            m_Service.AchievementReportFailed -= OnAchievementReportFailed;
        }
    }

    public void Authenticate()
    {
        GameLog.Print(kLogPrefix + "checking the player's sign-in");
        if (m_Service.IsAvailable && !m_Service.IsPlayerAuthenticated)
        {
            GameLog.Print(kLogPrefix + "signing the player in");
            m_Service.AuthenticateLocalPlayer();
        }
    }

    // Once the player is signed in: the achievement answers, then the player's achievements.
    public void SubscribeAchievementEvents()
    {
        achievementsRequested = true;
        if (!m_AchievementEventsSubscribed)
        {
            m_AchievementEventsSubscribed = true;
            m_Service.AchievementReported += OnAchievementReported;
            m_Service.AchievementsLoaded += OnAchievementsLoaded;
            m_Service.AchievementReportFailed += OnAchievementReportFailed;
        }
        m_Service.GetAchievements();
    }

    public void ReportEventScore(EventEnum gameEvent, float result)
    {
        SendEventScore(gameEvent, result);
    }

    public void ReportScore(float points)
    {
        SendScore(points);
    }

    // A result in hundredths (halves to even) on the event's leaderboard.
    public static void SendEventScore(EventEnum gameEvent, float result)
    {
        long value = Mathf.RoundToInt(result * 100f);
        IGameCenterService service = GameCenterService.Current;
        GameLog.Print(kLogPrefix + gameEvent + " result " + Text(result) + " as " + value);
        string leaderboard = LeaderboardIdForEvent(gameEvent);
        if (leaderboard == null)
        {
            GameLog.Print(kLogPrefix + "no leaderboard for event " + (int)gameEvent);
            return;
        }
        if (!service.IsAvailable)
        {
            GameLog.Print(kLogPrefix + "not available; the score is not reported");
            return;
        }
        GameLog.Print(kLogPrefix + "reporting " + value + " to " + leaderboard);
        service.ReportScore(value, leaderboard);
    }

    // A competition total in whole points (truncated) on the competition's leaderboard.
    public static void SendScore(float points)
    {
        IGameCenterService service = GameCenterService.Current;
        GameLog.Print(kLogPrefix + "competition total " + Text(points));
        if (!service.IsAvailable)
        {
            GameLog.Print(kLogPrefix + "not available; the total is not reported");
            return;
        }
        long value = (long)points;
        GameLog.Print(kLogPrefix + "reporting " + value + " to " + CompetitionLeaderboard);
        service.ReportScore(value, CompetitionLeaderboard);
    }

    // Null outside 0 to 9.
    public static string LeaderboardIdForEvent(EventEnum gameEvent)
    {
        int index = (int)gameEvent;
        return index >= 0 && index < s_Leaderboards.Length ? s_Leaderboards[index] : null;
    }

    // The current event's achievement of the tier (1 to 3), unless the player holds it.
    public void ReportEventAchievements(int tier)
    {
        if (tier < 1 || tier > 3)
            return;
        EventEnum gameEvent = GameSession.Instance.CurrentEvent;
        AchievmentEvent record;
        if (!eventAchievements.TryGetValue(gameEvent, out record))
            return;
        ReportHeld(record, tier, EventAchievementPrefix + LeaderboardIdForEvent(gameEvent) + s_TierSuffixes[tier - 1],
                   100f);
    }

    public void ReportCompetitionAchievement(int tier)
    {
        if (tier < 1 || tier > 3)
            return;
        ReportHeld(competitionAchievements, tier, GroupIdentifier(CompetitionGroup, tier), 100f);
    }

    // A two-device game played: progress towards the first group A tier not held.
    public void ReportAchievementTriple()
    {
        GameLog.Print(kLogPrefix + "two-device game played");
        ReportProgress(groupA, GroupA);
    }

    // A two-device game won: progress towards the first group B tier not held.
    public void ReportNetworkWin()
    {
        GameLog.Print(kLogPrefix + "two-device game won");
        ReportProgress(groupB, GroupB);
    }

    public void OnAchievementsLoaded(List<GameCenterAchievement> achievements)
    {
        GameLog.Print(kLogPrefix + (achievements == null ? 0 : achievements.Count) + " achievements held");
        if (achievements == null)
            return;
        foreach (GameCenterAchievement achievement in achievements)
        {
            AchievmentEvent record;
            string tierPart, title;
            string identifier = achievement == null ? null : achievement.identifier;
            if (!Select(identifier, out record, out tierPart, out title))
            {
                GameLog.Print(kLogPrefix + "skipped the malformed achievement " + Quoted(identifier));
                continue;
            }
            record.AddFromIdentifier(tierPart);
        }
    }

    public void OnAchievementReported(string identifier)
    {
        GameLog.Print(kLogPrefix + "achievement " + Quoted(identifier) + " confirmed");
        AchievmentEvent record;
        string tierPart, title;
        if (!Select(identifier, out record, out tierPart, out title))
        {
            GameLog.Print(kLogPrefix + "ignored the malformed achievement " + Quoted(identifier));
            return;
        }
        record.AddFromIdentifier(tierPart);
        ShowBanner(BannerText(title, tierPart));
    }

    public void OnAchievementReportFailed(string error)
    {
        GameLog.Print(kLogPrefix + "an achievement report failed: " + error);
    }

    // The banner's text for a group's title and the identifier's part after the group word.
    public static string BannerText(string title, string tierPart)
    {
        return string.Format(CultureInfo.InvariantCulture, kBannerFormat, BannerHeading, "\n", title,
                             TierText(tierPart));
    }

    // The text of the first tier word the part holds, the highest first; empty for none.
    public static string TierText(string tierPart)
    {
        for (int tier = 3; tier >= 1; --tier)
        {
            if (tierPart != null && tierPart.IndexOf(s_TierSuffixes[tier - 1].Substring(1), StringComparison.Ordinal) >= 0)
                return s_TierTexts[tier - 1];
        }
        return string.Empty;
    }

    // Every leaderboard and achievement identifier the reporter may send.
    internal static List<string> LeaderboardIds()
    {
        List<string> ids = new List<string>(s_Leaderboards);
        ids.Add(CompetitionLeaderboard);
        return ids;
    }

    internal static List<string> AchievementIds()
    {
        List<string> ids = new List<string>();
        for (int tier = 1; tier <= 3; ++tier)
        {
            foreach (string leaderboard in s_Leaderboards)
                ids.Add(EventAchievementPrefix + leaderboard + s_TierSuffixes[tier - 1]);
            foreach (string group in new[] { CompetitionGroup, GroupA, GroupB })
                ids.Add(GroupIdentifier(group, tier));
        }
        return ids;
    }

    void ReportHeld(AchievmentEvent record, int tier, string identifier, float percent)
    {
        if (record.Holds(tier))
        {
            GameLog.Print(kLogPrefix + identifier + " already held");
            return;
        }
        GameLog.Print(kLogPrefix + "reporting " + identifier);
        m_Service.ReportAchievement(identifier, percent);
    }

    void ReportProgress(AchievmentEvent record, string group)
    {
        float[] percents = { tier1Percent, tier2Percent, tier3Percent };
        for (int tier = 1; tier <= 3; ++tier)
        {
            if (record.Holds(tier))
                continue;
            string identifier = GroupIdentifier(group, tier);
            GameLog.Print(kLogPrefix + "reporting " + Text(percents[tier - 1]) + " % of " + identifier);
            m_Service.ReportAchievement(identifier, percents[tier - 1]);
            return;
        }
    }

    static string GroupIdentifier(string group, int tier)
    {
        return string.Format(CultureInfo.InvariantCulture, s_TierFormats[tier - 1], group);
    }

    // The record an identifier belongs to, the part after its group word and the banner title;
    // false when it is not a group word, '_' and one part.
    bool Select(string identifier, out AchievmentEvent record, out string tierPart, out string title)
    {
        record = null;
        tierPart = null;
        title = null;
        if (identifier == null)
            return false;
        string[] parts = identifier.Split(kIdentifierSeparator);
        if (parts.Length != 2)
            return false;
        tierPart = parts[1];
        switch (parts[0])
        {
        case CompetitionGroup:
            record = competitionAchievements;
            title = CompetitionTitle;
            return true;
        case GroupA:
            record = groupA;
            title = GroupATitle;
            return true;
        case GroupB:
            record = groupB;
            title = GroupBTitle;
            return true;
        }
        for (int i = 0; i < s_Leaderboards.Length; ++i)
        {
            if (parts[0] == EventAchievementPrefix + s_Leaderboards[i])
            {
                record = eventAchievements[(EventEnum)i];
                title = PrefsConvert.EventBannerName((EventEnum)i);
                return true;
            }
        }
        return false;
    }

    void ShowBanner(string text)
    {
        if (bannerPrefab == null)
            return;
        GameObject shown = (GameObject)Instantiate(bannerPrefab);
        AchievementBanner banner = shown == null ? null : (AchievementBanner)shown.GetComponent(typeof(AchievementBanner));
        if (banner == null)
        {
            GameLog.Print(kLogPrefix + "the banner prefab has no banner");
            return;
        }
        banner.text = text;
    }

    static string Text(float value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    static string Quoted(string identifier)
    {
        return NetworkPeer.LogText(identifier);
    }
}
