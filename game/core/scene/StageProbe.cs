// Stands in for a stage's logic until the stage's own behaviours take over: says once which stage
// runs for which session, and lets a tap move on. In a discipline stage it spawns player one's
// athlete through the scene's AthleteLoader, at the controller object, and a tap returns to the
// menu; in the menu a tap starts the session's current event. Main thread only.
using System.Globalization;
using OrvikEngine;

public class StageProbe : MonoBehaviour
{
    bool m_Printed;
    bool m_LoadRequested;

    public GameObject Athlete { get; private set; }

    public void Start()
    {
        Report();
        if (!IsMenu)
            SpawnPlayerOne();
    }

    public void Update()
    {
        // A level whose Start has not run yet still reports before it acts on a tap.
        Report();
        if (m_LoadRequested || !TapBegan())
            return;
        m_LoadRequested = true;
        GameSession session = GameSession.Instance;
        SceneLoader.LoadLevelAsync(IsMenu ? session.SceneNameForEvent(session.CurrentEvent)
                                          : GameFlowController.MenuSceneName);
    }

    public static string Describe(string stage, GameSession session)
    {
        PlayerProfile two = session.PlayerTwoProfile;
        return string.Format(CultureInfo.InvariantCulture, "Stage {0}: mode {1}, play type {2}, event {3}, athletes {4}/{5}",
                             stage, (int)session.GameMode, (int)session.PlayType, (int)session.CurrentEvent,
                             session.PlayerOneProfile.AthleteIndex,
                             two != null ? two.AthleteIndex.ToString(CultureInfo.InvariantCulture) : "-");
    }

    bool IsMenu
    {
        get { return Application.loadedLevelName == GameFlowController.MenuSceneName; }
    }

    void Report()
    {
        if (m_Printed)
            return;
        m_Printed = true;
        GameLog.Print(Describe(Application.loadedLevelName, GameSession.Instance));
    }

    void SpawnPlayerOne()
    {
        AthleteLoader loader = FindObjectOfType(typeof(AthleteLoader)) as AthleteLoader;
        if (loader == null)
        {
            GameLog.Print("Stage: no athlete loader in " + Application.loadedLevelName);
            return;
        }
        Athlete = loader.SpawnAthlete(GameSession.Instance.PlayerOneProfile.AthleteIndex, true, 0);
        if (Athlete == null)
            return;
        GameObject controller = GameObject.FindWithTag(DisciplineSceneTags.Controller);
        if (controller != null)
        {
            Athlete.transform.position = controller.transform.position;
            Athlete.transform.rotation = controller.transform.rotation;
        }
    }

    static bool TapBegan()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            if (Input.GetTouch(i).GetPhase() == TouchPhase.Began)
                return true;
        }
        return false;
    }
}
