// Test content: tours the game's levels in one run. "Startup" must start into "Menu"; in every
// discipline stage each role tag finds exactly one object, every path point holds its In and Out
// handles, the help indicators stand at the screen's origin, and only the UI root's camera draws
// the UI layer; every capture shows sky in its top
// rows and the stage's facility in its own colour where the event camera projects it. Prints one
// "Tour NAME: ..." line per level, then "Tour: N levels, F failures", saves each capture as
// "tour-NAME.png" in the documents folder, and quits.
using System.Collections;
using System.Collections.Generic;
using OrvikEngine;

namespace ContentTestScripts
{
    public class LevelTour : MonoBehaviour
    {
        // The frames a level gets to start before it is looked at, and that Startup gets to load
        // the menu.
        const int kSettleFrames = 4;
        const int kStartupFrames = 90;

        struct Facility
        {
            public Vector3 point;
            public Color colour;
            public Facility(float x, float y, float z, float r, float g, float b)
            {
                point = new Vector3(x, y, z);
                colour = new Color(r, g, b, 1f);
            }
        }

        // Where each stage's facility is, in the kit's flat colours (the stadium generator's).
        static readonly Color s_TrackRed = new Color(0.72f, 0.27f, 0.18f, 1f);
        static Facility FacilityOf(string level)
        {
            switch (level)
            {
            case "Menu": return new Facility(0f, 1.3f, 0.1f, 0.9f, 0.05f, 0.05f); // the showcase athlete's vest
            case "HighJump": return new Facility(0f, 0.7f, 2.3f, 0.12f, 0.3f, 0.75f); // the mat
            case "PoleVault": return new Facility(0f, 0.8f, 2.7f, 0.12f, 0.3f, 0.75f);
            case "Discus": return new Facility(0.7f, 0.03f, -0.5f, 0.62f, 0.62f, 0.6f); // the circle
            case "ShotPut": return new Facility(0.6f, 0.03f, -0.4f, 0.62f, 0.62f, 0.6f);
            case "LongJump": return new Facility(0f, 0.03f, 5.5f, 0.86f, 0.76f, 0.52f); // the pit
            case "Javelin": return new Facility(4.4f, 0.03f, 1.5f, s_TrackRed.r, s_TrackRed.g, s_TrackRed.b); // the runway's end
            default: return new Facility(-42f, 0.01f, -43.5f, s_TrackRed.r, s_TrackRed.g, s_TrackRed.b); // lane 4
            }
        }

        int m_Failures;
        int m_Levels;
        readonly List<string> m_Problems = new List<string>();

        void Start()
        {
            Application.DontDestroyOnLoad(gameObject);
            StartCoroutine(Tour());
        }

        // Before the stage starts: its presentation would take the event camera along the
        // flythrough, and the tour looks at the stage from the event camera's own place.
        void OnLevelWasLoaded(int level)
        {
            foreach (Object found in FindObjectsOfType(typeof(FlythroughCameraManager)))
                ((FlythroughCameraManager)found).enabled = false;
        }

        IEnumerator Tour()
        {
            Application.LoadLevel(ContentNames.StartupLevel);
            int waited = 0;
            while (Application.loadedLevelName != ContentNames.MenuLevel && waited < kStartupFrames)
            {
                ++waited;
                yield return null;
            }
            if (Application.loadedLevelName != ContentNames.MenuLevel)
                Fail("Startup did not start into Menu");
            Finish(ContentNames.StartupLevel);
            for (int i = 0; i < kSettleFrames; ++i)
                yield return null;
            // The stage behind the menu's pages: their GUI pass covers the whole screen.
            MainMenuController menu = FindObjectOfType(typeof(MainMenuController)) as MainMenuController;
            if (menu == null)
                Fail("no MainMenuController in Menu");
            else
                menu.enabled = false;
            yield return StartCoroutine(Look(ContentNames.MenuLevel, false));

            foreach (string level in ContentNames.EventLevels)
            {
                Application.LoadLevel(level);
                for (int i = 0; i < kSettleFrames; ++i)
                    yield return null;
                if (Application.loadedLevelName != level)
                    Fail("loaded " + Application.loadedLevelName);
                else
                    CheckStage(level);
                yield return StartCoroutine(Look(level, true));
            }
            GameLog.Print("Tour: " + m_Levels + " levels, " + m_Failures + " failures");
            Application.Quit();
        }

        void CheckStage(string level)
        {
            foreach (string tag in ContentNames.RoleTags)
            {
                int found = GameObject.FindGameObjectsWithTag(tag).Length;
                if (found != 1)
                    Fail("tag " + tag + " finds " + found + " objects");
            }
            foreach (string name in new[] { ContentNames.PresentationFlythrough, ContentNames.SetFlythrough })
            {
                GameObject parent = GameObject.Find(name);
                if (parent == null)
                    Fail("no " + name);
                else
                {
                    Transform viewpoint = parent.transform.Find(ContentNames.FlythroughViewpoint);
                    if (parent.GetComponent(typeof(CameraPath)) == null ||
                        parent.GetComponentsInChildren(typeof(CameraPath)).Length != 1)
                        Fail(name + " does not carry one camera path");
                    if (viewpoint == null || viewpoint.GetComponents(typeof(Component)).Length != 1)
                        Fail(name + " has no empty " + ContentNames.FlythroughViewpoint);
                    // The flythrough that the camera manager registers for the parent's state moves a
                    // child of its own; a second one would take the same state.
                    int flythroughs = parent.GetComponentsInChildren(typeof(FlythoughController)).Length;
                    if (flythroughs > 1)
                        Fail(name + " holds " + flythroughs + " flythroughs");
                }
            }
            foreach (Object found in FindObjectsOfType(typeof(CameraPath)))
            {
                CameraPath path = (CameraPath)found;
                if (path.PathPoints.Count < 2)
                    Fail("path " + path.name + " has " + path.PathPoints.Count + " points");
                foreach (IPathPoint point in path.PathPoints)
                {
                    if (point.InHandle == null || point.OutHandle == null)
                        Fail("a point of " + path.name + " lacks its In or Out handle");
                }
            }
            // Once a level's overlay runs it shows its help pictures there; before, they start hidden.
            bool overlay = FindObjectOfType(typeof(InGameOverlay)) != null;
            foreach (string name in new[] { ContentNames.IndicatorOne, ContentNames.IndicatorTwo })
            {
                GameObject indicator = GameObject.Find(name);
                GUITexture texture = indicator != null ? indicator.GetComponent(typeof(GUITexture)) as GUITexture : null;
                if (texture == null || (texture.enabled && !overlay))
                    Fail(name + " is not a disabled GUITexture");
                // The overlays give each picture's place on screen in its inset alone.
                else if (indicator.transform.position.x != 0f || indicator.transform.position.y != 0f)
                    Fail(name + " stands at " + indicator.transform.position + ", not at the screen's origin");
            }
            if (FindObjectOfType(typeof(AthleteLoader)) == null)
                Fail("no AthleteLoader");
            bool race = level == "HundredMetres" || level == "Hurdles" || level == "FourHundred" || level == "FifteenHundred";
            if (race)
            {
                foreach (string name in new[] { ContentNames.RacePath, ContentNames.RunOutPath })
                {
                    GameObject path = GameObject.Find(name);
                    if (path == null || path.GetComponent(typeof(CameraPath)) == null)
                        Fail("no camera path " + name);
                }
                if (GameObject.Find(ContentNames.TrackCentre) == null)
                    Fail("no " + ContentNames.TrackCentre);
            }
            CheckUILayer();
        }

        void CheckUILayer()
        {
            int uiBit = 1 << ContentNames.UILayer;
            Camera uiCamera = UIRoot.instance != null ? UIRoot.instance.uiCamera : null;
            if (uiCamera == null || uiCamera.cullingMask != uiBit)
                Fail("the UI root's camera does not draw the UI layer alone");
            foreach (Camera camera in Camera.allCameras)
            {
                if (camera != uiCamera && (camera.cullingMask & uiBit) != 0)
                    Fail("camera " + camera.name + " draws the UI layer");
            }
        }

        IEnumerator Look(string level, bool eventStage)
        {
            yield return new WaitForEndOfFrame();
            int width = Screen.width, height = Screen.height;
            // The surface stays portrait; the screen's orientation turns what it shows.
            int surfaceWidth = Mathf.Min(width, height), surfaceHeight = Mathf.Max(width, height);
            Texture2D surface = new Texture2D(surfaceWidth, surfaceHeight, TextureFormat.RGB24, false);
            surface.ReadPixels(new Rect(0f, 0f, surfaceWidth, surfaceHeight), 0, 0);
            Shown capture = new Shown(surface, Screen.orientation);
            Application.CaptureScreenshot("tour-" + level + ".png");

            // Sky: the top rows show the camera's clear colour over the stands.
            int sky = 0, samples = 0;
            for (int y = height - 1; y >= height - height / 20; y -= 2)
            {
                for (int x = 4; x < width; x += width / 8)
                {
                    Color c = capture.GetPixel(x, y);
                    ++samples;
                    if (c.b > c.r + 0.15f && c.b > 0.55f)
                        ++sky;
                }
            }
            if (sky * 10 < samples * 8)
                Fail("sky in " + sky + " of " + samples + " samples of the top rows");

            GameObject cameraObject = eventStage ? GameObject.FindWithTag(ContentNames.CameraTag) : null;
            Camera camera = cameraObject != null ? cameraObject.camera : Camera.main;
            Facility facility = FacilityOf(level);
            if (camera == null)
                Fail("no camera");
            else
            {
                Vector3 at = camera.WorldToScreenPoint(facility.point);
                int px = (int)at.x, py = (int)at.y;
                if (at.z <= 0f || px < 1 || py < 1 || px >= width - 1 || py >= height - 1)
                    Fail("the facility lies outside the view (" + at.x + ", " + at.y + ", " + at.z + ")");
                else
                {
                    Color seen = Average(capture, px, py);
                    if (ChromaDistance(seen, facility.colour) > 0.1f)
                        Fail("the facility's point shows " + seen + ", expected the hue of " + facility.colour);
                }
            }
            Object.Destroy(surface);
            Finish(level);
        }

        // The surface's pixels as the screen shows them: (x, y) from the screen's bottom left.
        struct Shown
        {
            readonly Texture2D m_Surface;
            readonly ScreenOrientation m_Orientation;
            public Shown(Texture2D surface, ScreenOrientation orientation)
            {
                m_Surface = surface;
                m_Orientation = orientation;
            }
            public Color GetPixel(int x, int y)
            {
                int w = m_Surface.width, h = m_Surface.height;
                switch (m_Orientation)
                {
                case ScreenOrientation.PortraitUpsideDown: return m_Surface.GetPixel(w - 1 - x, h - 1 - y);
                case ScreenOrientation.LandscapeLeft: return m_Surface.GetPixel(y, h - 1 - x);
                case ScreenOrientation.LandscapeRight: return m_Surface.GetPixel(w - 1 - y, x);
                default: return m_Surface.GetPixel(x, y);
                }
            }
        }

        static Color Average(Shown capture, int x, int y)
        {
            Color sum = new Color(0f, 0f, 0f, 0f);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += capture.GetPixel(x + dx, y + dy);
            return sum * (1f / 9f);
        }

        // Lighting scales a flat colour; its share of each channel stays near the albedo's.
        static float ChromaDistance(Color a, Color b)
        {
            float sa = a.r + a.g + a.b, sb = b.r + b.g + b.b;
            if (sa < 0.05f)
                return 1f;
            float dr = a.r / sa - b.r / sb, dg = a.g / sa - b.g / sb, db = a.b / sa - b.b / sb;
            return Mathf.Sqrt(dr * dr + dg * dg + db * db);
        }

        void Fail(string problem)
        {
            m_Problems.Add(problem);
        }

        void Finish(string level)
        {
            ++m_Levels;
            if (m_Problems.Count == 0)
                GameLog.Print("Tour " + level + ": ok");
            else
            {
                ++m_Failures;
                GameLog.Print("Tour " + level + ": " + string.Join("; ", m_Problems.ToArray()));
            }
            m_Problems.Clear();
        }
    }
}
