// Test content: lays the game's content out for a person to look at, one page per frame, and
// captures each page into the documents folder as "<page>.png" (printing "ContactSheet: page
// <page>" as it asks for it, "ContactSheet: done" after the last). On a 480 x 320 screen: the
// athletes, every clip of every animation source scrubbed at five times, and the stages listed in
// `stages` that the build has. On a 1024 x 768 screen: the atlases with their cells outlined and
// named, every picture, and each skin's styles with sample texts. Clips are posed, never played
// (speed 0, normalized time set, sampled), so that a page is the same on every machine.
//
// With a stage name in ORVIK_CONTENT_STAGE it captures nothing: it loads that stage and runs two
// athletes in it, in front of its event camera, for benchmark runs.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text.RegularExpressions;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace ContentSheetScripts
{
    public class ContactSheet : MonoBehaviour
    {
        // The level's own camera; it looks at the athletes on the track.
        public Camera sheetCamera;
        // The atlases' and pictures' content files, for the cells' and pictures' names.
        public TextAsset atlasContent;
        public TextAsset pictureContent;
        public Texture2D[] atlases;
        public string[] skins;
        // Levels by name: each that the build has gives a page from its event camera and one from
        // the start of its presentation flythrough; "Menu" gives its showcase.
        public string[] stages;
        // Where the pole's own clips may be found (the first path that loads is used).
        public string[] poleClipPaths;

        static readonly float[] s_Times = { 0f, 0.25f, 0.5f, 0.75f, 1f };
        const float kHurdleHeight = 1.0f;
        const int kUILayer = 8;
        const float kCaptionHeight = 26f;

        delegate void Step();

        class Page
        {
            public string name;      // null: a frame that captures nothing (a level loading)
            public Step setUp;       // in Update
            public Step draw;        // in OnGUI
        }

        class Source
        {
            public string path;
            public string[] clips;
            public string implement;     // resource path of what the right hand holds, or null
            public string[] holding;     // the clips during which it is held
            public Vector3 gripPosition;
            public Vector3 gripEuler;
        }

        readonly List<Page> m_Pages = new List<Page>();
        int m_Current = -1;
        int m_WarmUp = 2;
        Texture2D m_White;
        string m_Label = "";
        string[] m_ColumnLabels;
        float m_HurdleRow = -1f;
        float m_GroundRow = -1f;

        // The five figures a clip page poses, each under a holder that centres it in its column.
        readonly GameObject[] m_Holders = new GameObject[5];
        readonly GameObject[] m_Figures = new GameObject[5];
        readonly GameObject[] m_Held = new GameObject[5];
        readonly GameObject[] m_Poles = new GameObject[5];
        readonly GameObject[] m_Athletes = new GameObject[5];

        void Awake()
        {
            Application.DontDestroyOnLoad(gameObject);
            m_White = new Texture2D(1, 1);
            m_White.SetPixel(0, 0, Color.White);
            m_White.Apply();
        }

        void Start()
        {
            string stage = Environment.GetEnvironmentVariable("ORVIK_CONTENT_STAGE");
            if (!string.IsNullOrEmpty(stage))
            {
                StartStageRun(stage);
                return;
            }
            Screen.orientation = ScreenOrientation.LandscapeLeft;
            if (Mathf.Max(Screen.width, Screen.height) >= 1024)
                PlanInterfacePages();
            else
                PlanScenePages();
        }

        void Update()
        {
            if (m_WarmUp > 0)
            {
                --m_WarmUp;
                return;
            }
            if (m_Current >= m_Pages.Count)
                return;
            ++m_Current;
            if (m_Current == m_Pages.Count)
            {
                GameLog.Print("ContactSheet: done");
                Application.Quit();
                return;
            }
            Page page = m_Pages[m_Current];
            m_Label = "";
            m_ColumnLabels = null;
            m_HurdleRow = -1f;
            m_GroundRow = -1f;
            if (page.setUp != null)
                page.setUp();
            if (page.name != null)
            {
                GameLog.Print("ContactSheet: page " + page.name);
                Application.CaptureScreenshot(page.name + ".png");
            }
        }

        void OnGUI()
        {
            if (m_Current < 0 || m_Current >= m_Pages.Count)
                return;
            Page page = m_Pages[m_Current];
            if (page.draw != null)
                page.draw();
        }

        // ---- The 3D run: athletes, clips, stages.

        void PlanScenePages()
        {
            for (int i = 0; i < m_Athletes.Length; ++i)
                m_Athletes[i] = MakeAthlete(i, ContentNames.HighJumpSource, new[] { ContentNames.IdleClip });
            AddPage("athletes-front", () => ShowAthletes(new Vector3(0f, 0f, -42.5f), Vector3.Back, "front"), DrawClipPage);
            AddPage("athletes-side", () => ShowAthletes(new Vector3(0f, 0f, -42.5f), Vector3.Left, "side"), DrawClipPage);

            foreach (Source source in Sources())
            {
                GameObject prefab = Resources.Load(source.path, typeof(GameObject)) as GameObject;
                if (prefab == null)
                {
                    GameLog.Print("ContactSheet: no animation source at " + source.path);
                    continue;
                }
                Source s = source;
                string sourceName = s.path.Substring(s.path.LastIndexOf('/') + 1);
                AddStep(() => UseSource(s, null));
                foreach (string clip in s.clips)
                {
                    string c = clip;
                    AddPage("clips-" + sourceName + "-" + c, () => PoseClip(s, sourceName, c, null), DrawClipPage);
                }
            }
            GameObject poleSource = LoadFirst(poleClipPaths);
            if (poleSource != null)
            {
                Source vault = PoleVault();
                AddStep(() => UseSource(vault, poleSource));
                foreach (string clip in vault.clips)
                {
                    string c = clip;
                    AddPage("clips-PoleAnim-" + c, () => PoseClip(vault, "PoleAnim", c, poleSource), DrawClipPage);
                }
            }
            else
            {
                GameLog.Print("ContactSheet: no pole clips found");
            }

            if (stages == null)
                return;
            foreach (string stage in stages)
            {
                if (!Application.CanStreamedLevelBeLoaded(stage))
                {
                    GameLog.Print("ContactSheet: no level " + stage);
                    continue;
                }
                string s = stage;
                AddStep(() => { HideSheet(); Application.LoadLevel(s); });
                AddStep(null);
                AddStep(null);
                if (s == "Menu")
                {
                    // The stage behind the menu's pages: their GUI pass covers the whole screen.
                    AddPage("stage-Menu-showcase", () =>
                    {
                        MainMenuController menu = FindObjectOfType(typeof(MainMenuController)) as MainMenuController;
                        if (menu != null)
                            menu.enabled = false;
                    }, null);
                    continue;
                }
                // No caption: the top rows are the stage's own (the sheet labels the page).
                AddPage("stage-" + s + "-event", () => ViewFromEventCamera(s), null);
                AddPage("stage-" + s + "-flythrough", () => ViewFromFlythrough(s), null);
            }
        }

        IEnumerable<Source> Sources()
        {
            List<string> highJump = new List<string> { ContentNames.IdleClip };
            highJump.AddRange(ContentNames.HighJumpClips);
            yield return new Source { path = ContentNames.HighJumpSource, clips = highJump.ToArray() };
            yield return new Source
            {
                path = ContentNames.DiscusSource, clips = ContentNames.DiscusClips, implement = "Equipment/Discus",
                holding = new[] { ContentNames.SetClip, "DT_Ready", "DT_Spin", "DT_NoRelease" },
                gripPosition = new Vector3(-0.0661f, 0.0275f, 0.0179f),
            };
            yield return new Source { path = ContentNames.LongJumpSource, clips = ContentNames.LongJumpClips };
            yield return new Source { path = ContentNames.RunnerSource, clips = ContentNames.RunnerClips };
            yield return new Source { path = ContentNames.HurdlesSource, clips = ContentNames.HurdlesClips };
            yield return new Source
            {
                path = ContentNames.JavelinSource, clips = ContentNames.JavelinClips, implement = "Equipment/Javelin",
                holding = new[] { "JT_WalkIn", "JT_Ready", "JT_RunUp", "JT_Throw", "JT_Carry" },
                gripPosition = new Vector3(-0.115890697f, 0.0477982312f, 0f),
                gripEuler = new Vector3(70.4050293f, 84.4247818f, 274f),
            };
            yield return new Source
            {
                path = ContentNames.ShotPutSource, clips = ContentNames.ShotPutClips, implement = "Equipment/Shot",
                holding = new[] { "SP_Set", "SP_Ready", "SP_Spin", "SP_Put", "SP_NoRelease" },
                gripPosition = new Vector3(-0.107f, 0.094f, 0.035f),
            };
            yield return PoleVault();
        }

        static Source PoleVault()
        {
            return new Source { path = ContentNames.PoleVaultSource, clips = ContentNames.PoleVaultClips };
        }

        static GameObject LoadFirst(string[] paths)
        {
            if (paths == null)
                return null;
            foreach (string path in paths)
            {
                GameObject found = Resources.Load(path, typeof(GameObject)) as GameObject;
                if (found != null)
                    return found;
            }
            return null;
        }

        void AddPage(string name, Step setUp, Step draw)
        {
            m_Pages.Add(new Page { name = name, setUp = setUp, draw = draw });
        }

        void AddStep(Step setUp)
        {
            m_Pages.Add(new Page { setUp = setUp });
        }

        GameObject MakeAthlete(int index, string sourcePath, string[] clips)
        {
            GameObject prefab = Resources.Load(ContentNames.AthletePrefabs[index], typeof(GameObject)) as GameObject;
            GameObject source = Resources.Load(sourcePath, typeof(GameObject)) as GameObject;
            if (prefab == null || source == null)
            {
                GameLog.Print("ContactSheet: athlete " + index + " or " + sourcePath + " is missing");
                return null;
            }
            GameObject athlete = (GameObject)Object.Instantiate(prefab);
            GameObject clipHolder = (GameObject)Object.Instantiate(source);
            foreach (string clip in clips)
                AthleteLoader.AddClipByName(athlete, clipHolder, clip);
            Object.Destroy(clipHolder);
            MakeKinematic(athlete);
            return athlete;
        }

        static void MakeKinematic(GameObject root)
        {
            foreach (Component body in root.GetComponentsInChildren(typeof(Rigidbody), true))
                ((Rigidbody)body).isKinematic = true;
        }

        // Scrubbing: the clip stays enabled at speed 0, so the frame's own animation pass
        // evaluates the same pose again.
        static void Pose(GameObject figure, string clip, float normalizedTime)
        {
            Animation animation = figure.animation;
            if (animation == null)
                return;
            animation.Stop();
            AnimationState state = animation[clip];
            if (state == null)
            {
                GameLog.Print("ContactSheet: " + figure.name + " has no clip " + clip);
                return;
            }
            state.wrapMode = WrapMode.ClampForever;
            state.enabled = true;
            state.weight = 1f;
            state.speed = 0f;
            state.normalizedTime = normalizedTime;
            animation.Sample();
        }

        // How far a hand reaches past its wrist joint, and a head or foot past its joint along the
        // run, in metres.
        const float kHandReach = 0.2f;
        const float kLimbReach = 0.25f;

        // The body's ends along the run (arms held out may cross a neighbour's column; the markers
        // and relays hung under the hips are no part of the body).
        static bool IsLimbEnd(string joint)
        {
            return joint == "Head" || joint.EndsWith("Foot") || joint.EndsWith("Toes");
        }

        void PlaceCamera(Vector3 target, Vector3 facing, float bottom, float top)
        {
            sheetCamera.enabled = true;
            sheetCamera.orthographic = true;
            float size = (top - bottom) * 0.5f;
            sheetCamera.orthographicSize = size;
            Vector3 centre = new Vector3(target.x, (top + bottom) * 0.5f, target.z);
            // Level: the ground is the line the sheet draws at height 0.
            Vector3 look = Vector3.Normalize(-facing);
            sheetCamera.transform.position = centre - look * 20f;
            sheetCamera.transform.rotation = Quaternion.LookRotation(look, Vector3.Up);
        }

        float ColumnWidth()
        {
            float aspect = (float)Screen.width / Screen.height;
            return sheetCamera.orthographicSize * 2f * aspect / 5f;
        }

        // The five athletes side by side, seen from `view` (the camera looks against it): from the
        // front they face it, from the side they face the page's left.
        void ShowAthletes(Vector3 centre, Vector3 view, string what)
        {
            Vector3 facing = what == "front" ? view : Vector3.Cross(Vector3.Up, view);
            ShowFigures(false);
            PlaceCamera(centre, view, -0.25f, 2.15f);
            Vector3 right = sheetCamera.transform.right;
            right.y = 0f;
            right = Vector3.Normalize(right);
            float width = ColumnWidth();
            m_ColumnLabels = new string[5];
            for (int i = 0; i < m_Athletes.Length; ++i)
            {
                if (m_Athletes[i] == null)
                    continue;
                m_Athletes[i].SetActiveRecursively(true);
                m_Athletes[i].transform.position = centre + right * ((i - 2) * width);
                m_Athletes[i].transform.rotation = Quaternion.LookRotation(facing, Vector3.Up);
                Pose(m_Athletes[i], ContentNames.IdleClip, 0f);
                m_ColumnLabels[i] = "Athlete" + i;
            }
            m_Label = "Athletes in Idle, " + what;
            for (int i = 0; i < m_Athletes.Length; ++i)
            {
                Transform chest = m_Athletes[i] != null ? m_Athletes[i].transform.Find("Hips/Spine/Chest") : null;
                if (chest == null)
                    continue;
                // A little ahead of the chest bone: from the side, in front of the hanging arm.
                Vector3 at = sheetCamera.WorldToScreenPoint(chest.position + m_Athletes[i].transform.forward * 0.08f);
                GameLog.Print(string.Format(CultureInfo.InvariantCulture, "ContactSheet: probe athletes-{0} column {1} chest {2:0.0} {3:0.0}",
                                            what, i, at.x, Screen.height - at.y));
            }
            m_GroundRow = Screen.height - sheetCamera.WorldToScreenPoint(centre).y;
        }

        void ShowFigures(bool show)
        {
            foreach (GameObject athlete in m_Athletes)
                if (athlete != null)
                    athlete.SetActiveRecursively(!show);
            foreach (GameObject holder in m_Holders)
                if (holder != null)
                    holder.SetActiveRecursively(show);
        }

        // Five copies of athlete 0 with every clip of the source (and, with pole clips, a posed pole
        // each), replacing the previous source's.
        void UseSource(Source source, GameObject poleSource)
        {
            for (int i = 0; i < 5; ++i)
            {
                if (m_Holders[i] != null)
                    Object.Destroy(m_Holders[i]);
                m_Holders[i] = new GameObject("SheetFigure" + i);
                m_Figures[i] = MakeAthlete(0, source.path, source.clips);
                m_Held[i] = null;
                m_Poles[i] = null;
                if (m_Figures[i] == null)
                    continue;
                m_Figures[i].transform.parent = m_Holders[i].transform;
                if (source.implement != null)
                {
                    Transform hand = m_Figures[i].transform.Find(ContentNames.RightHandPath);
                    GameObject prefab = Resources.Load(source.implement, typeof(GameObject)) as GameObject;
                    if (hand != null && prefab != null)
                    {
                        m_Held[i] = (GameObject)Object.Instantiate(prefab);
                        MakeKinematic(m_Held[i]);
                        m_Held[i].transform.parent = hand;
                        m_Held[i].transform.localPosition = source.gripPosition;
                        m_Held[i].transform.localRotation = Quaternion.Euler(source.gripEuler);
                    }
                }
                if (poleSource != null)
                {
                    GameObject prefab = Resources.Load("Equipment/Pole", typeof(GameObject)) as GameObject;
                    if (prefab != null)
                    {
                        m_Poles[i] = (GameObject)Object.Instantiate(prefab);
                        GameObject clips = (GameObject)Object.Instantiate(poleSource);
                        foreach (string clip in source.clips)
                            AthleteLoader.AddClipByName(m_Poles[i], clips, clip);
                        Object.Destroy(clips);
                        m_Poles[i].transform.parent = m_Holders[i].transform;
                    }
                }
            }
            ShowFigures(true);
        }

        void PoseClip(Source source, string sourceName, string clip, GameObject poleSource)
        {
            ShowFigures(true);
            // Side view: the figures face +z, which is the page's right.
            Vector3 centre = new Vector3(20f, 0f, -42.5f);
            AnimationState state = null;
            float[] lows = new float[5], highs = new float[5], hipsHeight = new float[5];
            float[] bodyLows = new float[5], bodyHighs = new float[5], behind = new float[5], ahead = new float[5];
            for (int i = 0; i < 5; ++i)
            {
                if (m_Figures[i] == null)
                    continue;
                m_Holders[i].transform.position = centre;
                m_Holders[i].transform.rotation = Quaternion.Identity;
                bool held = source.holding != null && Array.IndexOf(source.holding, clip) >= 0;
                if (m_Held[i] != null)
                    m_Held[i].SetActiveRecursively(held);
                Pose(m_Figures[i], clip, s_Times[i]);
                if (m_Poles[i] != null)
                    Pose(m_Poles[i], clip, s_Times[i]);
                state = m_Figures[i].animation[clip];
                lows[i] = float.MaxValue;
                highs[i] = float.MinValue;
                // The body and what it holds (the root and its ground mark stay at the ground).
                Transform hips = m_Figures[i].transform.Find("Hips");
                hipsHeight[i] = hips != null ? hips.position.y : 1f;
                foreach (GameObject part in new[] { hips != null ? hips.gameObject : null, m_Poles[i] })
                {
                    if (part == null)
                        continue;
                    foreach (Component bone in part.GetComponentsInChildren(typeof(Transform), false))
                    {
                        Transform joint = (Transform)bone;
                        float y = joint.position.y;
                        // A hand's joint is its wrist: the hand reaches past it.
                        if (joint.name.EndsWith("Hand"))
                            y += kHandReach;
                        lows[i] = Mathf.Min(lows[i], y);
                        highs[i] = Mathf.Max(highs[i], y);
                        if (part != m_Poles[i] && hips != null && IsLimbEnd(joint.name))
                        {
                            behind[i] = Mathf.Max(behind[i], hips.position.z - joint.position.z + kLimbReach);
                            ahead[i] = Mathf.Max(ahead[i], joint.position.z - hips.position.z + kLimbReach);
                        }
                    }
                    if (part == m_Poles[i])
                        continue;
                    bodyLows[i] = lows[i];
                    bodyHighs[i] = highs[i];
                }
            }
            // A clip that flies high (a vault) would shrink the figures to specks: then each figure
            // is lowered to stand its hips at 1 m, its column saying by how much, and the page frames
            // the bodies (a pole planted at the ground would stretch it down by the drop again).
            float lowest = 0f, highest = 1.9f;
            for (int i = 0; i < 5; ++i)
                if (m_Figures[i] != null)
                {
                    lowest = Mathf.Min(lowest, lows[i]);
                    highest = Mathf.Max(highest, highs[i]);
                }
            bool lowered = highest - lowest > 3.2f;
            float[] drop = new float[5];
            if (lowered)
            {
                lowest = 0f;
                highest = 1.9f;
                for (int i = 0; i < 5; ++i)
                    if (m_Figures[i] != null)
                    {
                        drop[i] = Mathf.Max(0f, hipsHeight[i] - 1f);
                        lowest = Mathf.Min(lowest, bodyLows[i] - drop[i]);
                        highest = Mathf.Max(highest, bodyHighs[i] - drop[i]);
                    }
            }
            float top = highest + 0.35f;
            PlaceCamera(centre, Vector3.Right, lowest - 0.3f, top);
            float width = ColumnWidth();
            // The hips in the columns' middles, unless the first or last body would then reach past
            // the page's edge (a body lying along the run): then the five close up evenly.
            float first = Mathf.Max(-2f * width, -2.5f * width + behind[0]);
            float last = Mathf.Min(2f * width, 2.5f * width - ahead[4]);
            for (int i = 0; i < 5; ++i)
            {
                if (m_Figures[i] == null)
                    continue;
                // A clip that travels stays on its page.
                Transform hips = m_Figures[i].transform.Find("Hips");
                float travelled = hips != null ? hips.position.z - centre.z : 0f;
                float place = first + (last - first) * i / 4f;
                m_Holders[i].transform.position = centre + new Vector3(0f, -drop[i], place - travelled);
            }
            m_Label = sourceName + "  " + clip + (state != null ? "  (" + Format(state.length) + " s)" : "");
            m_ColumnLabels = new[] { "0", "0.25", "0.5", "0.75", "1" };
            // The metres each figure is lowered by, without a unit: with one, "0.25 +3.9m" wraps out
            // of its column's box.
            for (int i = 0; i < 5; ++i)
                if (drop[i] > 0f)
                    m_ColumnLabels[i] += " +" + drop[i].ToString("0.0", CultureInfo.InvariantCulture);
            if (Array.FindIndex(drop, d => d > 0f) >= 0)
                m_Label += ", lowered by + m";
            // Lowered figures stand on no ground. A row tall only by its poles is lowered by nothing:
            // it keeps the ground and says nothing of lowering.
            bool dropped = Array.FindIndex(drop, d => d > 0f) >= 0;
            if (!dropped)
                m_GroundRow = Screen.height - sheetCamera.WorldToScreenPoint(centre).y;
            if (source.path == ContentNames.HurdlesSource)
                m_HurdleRow = Screen.height - sheetCamera.WorldToScreenPoint(new Vector3(centre.x, kHurdleHeight, centre.z)).y;
            ReportFeet("clips-" + sourceName + "-" + clip);
        }

        void ReportFeet(string page)
        {
            for (int i = 0; i < 5; ++i)
            {
                if (m_Figures[i] == null)
                    continue;
                Transform left = m_Figures[i].transform.Find(ContentNames.LeftFootPath);
                Transform right = m_Figures[i].transform.Find(ContentNames.RightFootPath);
                if (left == null || right == null)
                    continue;
                Vector3 l = sheetCamera.WorldToScreenPoint(left.position);
                Vector3 r = sheetCamera.WorldToScreenPoint(right.position);
                // Heights in metres, rows from the top of the page; the leading foot is the one
                // further along the figure's way (the page's right).
                GameLog.Print(string.Format(CultureInfo.InvariantCulture,
                    "ContactSheet: probe {0} column {1} feet {2:0.000} {3:0.000} rows {4:0.0} {5:0.0} lead {6}{7}", page, i,
                    left.position.y, right.position.y, Screen.height - l.y, Screen.height - r.y, l.x > r.x ? "L" : "R",
                    m_HurdleRow >= 0f ? string.Format(CultureInfo.InvariantCulture, " hurdle {0:0.0}", m_HurdleRow) : ""));
            }
        }

        GameObject m_Viewer;

        void HideSheet()
        {
            if (m_Viewer != null)
                Object.Destroy(m_Viewer);
            ShowFigures(false);
            foreach (GameObject athlete in m_Athletes)
                if (athlete != null)
                    athlete.SetActiveRecursively(false);
        }

        void ViewFromEventCamera(string stage)
        {
            GameObject eye = null;
            try
            {
                eye = GameObject.FindWithTag("EventCamera");
            }
            catch (Exception)
            {
            }
            if (eye == null || eye.camera == null)
            {
                GameLog.Print("ContactSheet: " + stage + " has no event camera");
                return;
            }
            ReportLanes("stage-" + stage + "-event", eye.camera);
        }

        // Where the home straight's lane lines (every 2 m across, from the track's inner edge, at
        // every 10 m along) and the lanes' centres between them fall on the page, for the probes:
        // only points in front of the camera and inside the page, away from its edges.
        void ReportLanes(string page, Camera camera)
        {
            GameObject stadium = GameObject.Find("Stadium");
            if (stadium == null)
                return;
            for (int line = 0; line <= 6; ++line)
                for (int along = -40; along <= 40; along += 10)
                {
                    ReportPoint(page, "lane", camera, stadium.transform.TransformPoint(new Vector3(along, 0.005f, -36.5f - 2f * line)));
                    if (line < 6)
                        ReportPoint(page, "centre", camera,
                                    stadium.transform.TransformPoint(new Vector3(along, 0.005f, -37.5f - 2f * line)));
                }
        }

        void ReportPoint(string page, string kind, Camera camera, Vector3 world)
        {
            Vector3 at = camera.WorldToScreenPoint(world);
            if (at.z <= 0f || at.x < 4f || at.y < 4f || at.x > Screen.width - 4f || at.y > Screen.height - 4f)
                return;
            GameLog.Print(string.Format(CultureInfo.InvariantCulture, "ContactSheet: probe {0} {1} {2:0.0} {3:0.0}", page,
                                        kind, at.x, Screen.height - at.y));
        }

        // A camera of the sheet's own at the flythrough's first point, looking towards the second.
        void ViewFromFlythrough(string stage)
        {
            GameObject rig = GameObject.Find("PresentationFlythrough");
            Transform first = rig != null ? rig.transform.Find("P0") : null;
            if (first == null)
            {
                GameLog.Print("ContactSheet: " + stage + " has no presentation flythrough");
                return;
            }
            Transform second = rig.transform.Find("P1");
            m_Viewer = new GameObject("SheetFlythroughCamera");
            Camera camera = (Camera)m_Viewer.AddComponent(typeof(Camera));
            camera.depth = 50f;
            camera.cullingMask = ~(1 << kUILayer);
            m_Viewer.transform.position = first.position;
            if (second != null)
                m_Viewer.transform.LookAt(second.position);
            else
                m_Viewer.transform.rotation = first.rotation;
            ReportLanes("stage-" + stage + "-flythrough", camera);
        }

        // ---- The interface run: atlases, pictures, skins.

        void PlanInterfacePages()
        {
            List<Cell> cells = ReadCells(atlasContent != null ? atlasContent.text : "");
            if (atlases != null)
            {
                foreach (Texture2D atlas in atlases)
                {
                    if (atlas == null)
                        continue;
                    Texture2D a = atlas;
                    List<Cell> mine = cells.FindAll(cell => cell.atlas == a.name);
                    AddPage("atlas-" + a.name, () =>
                    {
                        Rect area = AtlasArea(a);
                        GameLog.Print(string.Format(CultureInfo.InvariantCulture, "ContactSheet: probe atlas-{0} area {1} {2} scale {3}",
                                                    a.name, area.X, area.Y, area.Width / a.width));
                    }, () => DrawAtlas(a, mine));
                }
            }
            PlanPicturePages();
            if (skins == null)
                return;
            foreach (string path in skins)
            {
                GUISkin skin = Resources.Load(path, typeof(GUISkin)) as GUISkin;
                if (skin == null)
                {
                    GameLog.Print("ContactSheet: no skin at " + path);
                    continue;
                }
                List<GUIStyle> styles = new List<GUIStyle>();
                foreach (object style in skin)
                    styles.Add((GUIStyle)style);
                styles.Sort((a, b) => string.CompareOrdinal(a.styleName, b.styleName));
                string name = path.Substring(path.LastIndexOf('/') + 1);
                // As many pages as the styles need: three columns of rows as tall as each font.
                int start = 0, part = 1;
                while (start < styles.Count)
                {
                    int count = StylesOnPage(styles, start);
                    int from = start;
                    AddPage("skin-" + name + "-" + part, null, () => DrawStyles(skin, styles, from, count));
                    start += count;
                    ++part;
                }
            }
        }

        class Cell
        {
            public string atlas;
            public string name;
            public Rect rect;
        }

        // The cells in the atlases' content file: each texture's cells follow its name.
        static List<Cell> ReadCells(string text)
        {
            List<Cell> cells = new List<Cell>();
            Regex item = new Regex("\"class\":\\s*\"Texture2D\",\\s*\"name\":\\s*\"([^\"]+)\"|" +
                                   "\"name\":\\s*\"([^\"]+)\",\\s*\"rect\":\\s*\\[([^\\]]+)\\]");
            string atlas = "";
            foreach (Match match in item.Matches(text))
            {
                if (match.Groups[1].Success)
                {
                    atlas = match.Groups[1].Value;
                    continue;
                }
                string[] numbers = match.Groups[3].Value.Split(',');
                if (numbers.Length != 4)
                    continue;
                float[] r = new float[4];
                for (int i = 0; i < 4; ++i)
                    r[i] = float.Parse(numbers[i].Trim(), CultureInfo.InvariantCulture);
                cells.Add(new Cell { atlas = atlas, name = match.Groups[2].Value, rect = new Rect(r[0], r[1], r[2], r[3]) });
            }
            return cells;
        }

        Rect AtlasArea(Texture2D atlas)
        {
            float scale = Mathf.Min((Screen.height - kCaptionHeight - 10f) / atlas.height, (Screen.width - kLegendWidth - 20f) / atlas.width);
            return new Rect(10f, kCaptionHeight + 6f, atlas.width * scale, atlas.height * scale);
        }

        void DrawAtlas(Texture2D atlas, List<Cell> cells)
        {
            // The whole atlas, scaled to the screen's height, on a checker-free mid grey so that
            // both light and dark cells show; cells outlined in magenta outside their rectangle.
            Rect area = AtlasArea(atlas);
            float scale = area.Width / atlas.width;
            Fill(new Rect(0, 0, Screen.width, Screen.height), new Color(0.5f, 0.5f, 0.5f, 1f));
            GUI.DrawTexture(area, atlas, TextureFitMode.Stretch, true);
            Caption(atlas.name + "  " + atlas.width + " x " + atlas.height + "  (" + cells.Count + " cells, scale " +
                    Format(scale) + ")");
            // Each cell numbered at its corner; the legend beside the atlas names it.
            float legendX = area.XMax + 12f, legendY = kCaptionHeight + 6f;
            for (int i = 0; i < cells.Count; ++i)
            {
                Cell cell = cells[i];
                Rect r = new Rect(area.X + cell.rect.X * scale, area.Y + cell.rect.Y * scale, cell.rect.Width * scale,
                                  cell.rect.Height * scale);
                Outline(r, new Color(1f, 0f, 1f, 1f));
                string number = (i + 1).ToString(CultureInfo.InvariantCulture);
                Fill(new Rect(r.X, r.Y, 8f + 9f * number.Length, 20f), new Color(0f, 0f, 0f, 0.8f));
                GUI.Label(new Rect(r.X + 2f, r.Y, 40f, 20f), number);
                // A row's rectangle clips its text: rows 24 apart, each rectangle taller, keep the
                // descenders (21 cut them).
                GUI.Label(new Rect(legendX, legendY + i * 24f, kLegendWidth, 28f),
                          number + " " + cell.name + " " + cell.rect.X + "," + cell.rect.Y + " " + cell.rect.Width + "x" + cell.rect.Height);
            }
        }

        const float kLegendWidth = 300f; // the longest entry, name and rectangle, on one line

        const float kPictureLabelHeight = 24f;

        class Picture
        {
            public string label;
            public Texture2D texture;
            public Rect rect;
        }

        // Pictures packed in rows at their own size (the larger shrunk to fit alone), in the
        // content file's order; a page is full when the next row would not fit.
        void PlanPicturePages()
        {
            Regex item = new Regex("\"class\":\\s*\"Texture2D\",\\s*\"name\":\\s*\"([^\"]+)\"");
            List<Picture> page = new List<Picture>();
            float x = 10f, y = kCaptionHeight + 6f, rowHeight = 0f;
            int part = 1;
            string text = pictureContent != null ? pictureContent.text : "";
            foreach (Match match in item.Matches(text))
            {
                string name = match.Groups[1].Value;
                Texture2D texture = Resources.Load(name, typeof(Texture2D)) as Texture2D;
                if (texture == null)
                {
                    GameLog.Print("ContactSheet: no picture at " + name);
                    continue;
                }
                // Icons four times their size, so that their pixels show; the large shrunk to fit.
                float scale = Mathf.Max(texture.width, texture.height) <= 64
                                  ? 4f
                                  : Mathf.Min(1f, Mathf.Min((Screen.width - 20f) / texture.width,
                                                            (Screen.height - 70f) / texture.height));
                string label = name + " " + texture.width + "x" + texture.height +
                               (scale != 1f ? " @" + Format(scale) : "");
                float w = texture.width * scale, h = texture.height * scale + kPictureLabelHeight + 2f;
                float advance = Mathf.Max(w, 10f * label.Length);
                if (x + advance > Screen.width - 10f)
                {
                    x = 10f;
                    y += rowHeight + 8f;
                    rowHeight = 0f;
                }
                if (y + h > Screen.height - 4f && page.Count > 0)
                {
                    AddPicturePage(page, part++);
                    page = new List<Picture>();
                    x = 10f;
                    y = kCaptionHeight + 6f;
                    rowHeight = 0f;
                }
                page.Add(new Picture { label = label, texture = texture, rect = new Rect(x, y, w, texture.height * scale) });
                // The label's width guessed generously from its length: labels never overlap.
                x += advance + 16f;
                rowHeight = Mathf.Max(rowHeight, h);
            }
            if (page.Count > 0)
                AddPicturePage(page, part);
        }

        void AddPicturePage(List<Picture> pictures, int part)
        {
            AddPage("pictures-" + part, null, () =>
            {
                Fill(new Rect(0, 0, Screen.width, Screen.height), new Color(0.5f, 0.5f, 0.5f, 1f));
                Caption("Pictures, page " + part);
                foreach (Picture picture in pictures)
                {
                    GUI.DrawTexture(picture.rect, picture.texture, TextureFitMode.Stretch, true);
                    Outline(new Rect(picture.rect.X - 1f, picture.rect.Y - 1f, picture.rect.Width + 2f, picture.rect.Height + 2f),
                            new Color(0f, 0f, 0f, 1f));
                    GUI.Label(new Rect(picture.rect.X, picture.rect.YMax + 2f, 600f, kPictureLabelHeight), picture.label);
                }
            });
        }

        const float kStyleColumn = 500f;
        const float kNameHeight = 22f;
        const string kSampleText = "Sample 9.58 m";

        // The sample's box: the style's fixed size where it has one, else as wide as the text wants
        // (at most the column) and as tall as the text then is; no taller than a sixth of the page.
        // A picture style (a background taller than that, drawn unsliced: the game's arrows) shows
        // its picture at its own size, without the text, which would cover it.
        static Vector2 SampleSize(GUIStyle style)
        {
            return IsPictureStyle(style) ? PictureSize(style) : TextSampleSize(style);
        }

        static bool IsPictureStyle(GUIStyle style)
        {
            Texture2D picture = style.normalLook.backgroundImage;
            return picture != null && style.forcedHeight <= 0f && style.borderInsets.widthSum == 0 &&
                   style.borderInsets.heightSum == 0 && picture.height > TextSampleSize(style).y;
        }

        static Vector2 PictureSize(GUIStyle style)
        {
            Texture2D picture = style.normalLook.backgroundImage;
            return new Vector2(Mathf.Min(picture.width, kStyleColumn - 8f), Mathf.Min(picture.height, 128f));
        }

        static Vector2 TextSampleSize(GUIStyle style)
        {
            GUIControlContent content = GUIControlContent.TempText(kSampleText);
            float width = style.forcedWidth > 0f ? style.forcedWidth
                                                 : style.FramedSize(style.ContentSize(content)).x;
            width = Mathf.Clamp(width, 240f, kStyleColumn - 8f);
            float height = style.forcedHeight > 0f
                               ? style.forcedHeight
                               : style.ContentHeight(content, width) + style.paddingInsets.top + style.paddingInsets.bottom;
            return new Vector2(width, Mathf.Clamp(height, 20f, 128f));
        }

        // The style's name above its sample.
        static float StyleHeight(GUIStyle style)
        {
            return kNameHeight + SampleSize(style).y + 6f;
        }

        int StylesOnPage(List<GUIStyle> styles, int start)
        {
            int column = 0, count = 0;
            float y = kCaptionHeight + 6f;
            for (int i = start; i < styles.Count; ++i)
            {
                float h = StyleHeight(styles[i]);
                if (y + h > Screen.height)
                {
                    ++column;
                    y = kCaptionHeight + 6f;
                    if (column == 2)
                        break;
                }
                y += h;
                ++count;
            }
            return Mathf.Max(count, 1);
        }

        void DrawStyles(GUISkin skin, List<GUIStyle> styles, int start, int count)
        {
            Fill(new Rect(0, 0, Screen.width, Screen.height), new Color(0.35f, 0.45f, 0.6f, 1f));
            Caption(skin.name + ": " + styles.Count + " styles");
            int column = 0;
            float y = kCaptionHeight + 6f;
            for (int i = start; i < start + count; ++i)
            {
                GUIStyle style = styles[i];
                float h = StyleHeight(style);
                if (y + h > Screen.height)
                {
                    ++column;
                    y = kCaptionHeight + 6f;
                }
                float x = 8f + column * (kStyleColumn + 8f);
                GUI.Label(new Rect(x, y, kStyleColumn, kNameHeight + 6f), style.styleName); // room for descenders
                Vector2 size = SampleSize(style);
                Rect box = new Rect(x + 4f, y + kNameHeight, size.x, size.y);
                GUI.Label(box, IsPictureStyle(style) ? string.Empty : kSampleText, style);
                y += h;
            }
        }

        // ---- Drawing helpers.

        void Fill(Rect rect, Color color)
        {
            Color before = GUI.GetColor();
            GUI.SetColor(color);
            GUI.DrawTexture(rect, m_White, TextureFitMode.Stretch, true);
            GUI.SetColor(before);
        }

        void Outline(Rect r, Color color)
        {
            Fill(new Rect(r.X - 1f, r.Y - 1f, r.Width + 2f, 1f), color);
            Fill(new Rect(r.X - 1f, r.YMax, r.Width + 2f, 1f), color);
            Fill(new Rect(r.X - 1f, r.Y, 1f, r.Height), color);
            Fill(new Rect(r.XMax, r.Y, 1f, r.Height), color);
        }

        void Caption(string text)
        {
            Fill(new Rect(0, 0, Screen.width, kCaptionHeight), new Color(0f, 0f, 0f, 0.75f));
            GUI.Label(new Rect(6f, 2f, Screen.width - 12f, kCaptionHeight - 2f), text);
        }

        void DrawCaption()
        {
            if (m_Label.Length > 0)
                Caption(m_Label);
            if (m_ColumnLabels == null)
                return;
            for (int i = 0; i < m_ColumnLabels.Length; ++i)
            {
                float w = Screen.width / 5f;
                Fill(new Rect(i * w + 4f, Screen.height - 22f, w - 8f, 22f), new Color(0f, 0f, 0f, 0.6f));
                GUI.Label(new Rect(i * w + 8f, Screen.height - 22f, w - 12f, 22f), m_ColumnLabels[i]);
            }
        }

        void DrawClipPage()
        {
            if (m_GroundRow >= 0f)
            {
                // Seen level, the ground is a line: below it a band of turf, so feet through it show.
                float row = Mathf.Round(m_GroundRow);
                Fill(new Rect(0f, row, Screen.width, Screen.height - row), new Color(0.2f, 0.42f, 0.2f, 1f));
                Fill(new Rect(0f, row, Screen.width, 1f), new Color(1f, 1f, 1f, 1f));
            }
            if (m_HurdleRow >= 0f)
                Fill(new Rect(0f, Mathf.Round(m_HurdleRow) - 1f, Screen.width, 2f), new Color(1f, 0.2f, 0.2f, 1f));
            DrawCaption();
        }

        static string Format(float value)
        {
            return value.ToString("0.##", CultureInfo.InvariantCulture);
        }

        // ---- The cost run: a stage with two athletes running in front of its event camera.

        string m_Stage;

        void StartStageRun(string stage)
        {
            if (!Application.CanStreamedLevelBeLoaded(stage))
            {
                // A benchmark of nothing would mislead: the run ends here.
                GameLog.Print("ContactSheet: no level " + stage);
                Application.Quit();
                return;
            }
            m_Stage = stage;
            m_WarmUp = int.MaxValue;
            Application.LoadLevel(stage);
        }

        void OnLevelWasLoaded(int level)
        {
            // Before the stage starts: its presentation would take the event camera along the
            // flythrough; the stage is shown from the event camera's own place, and the rig's
            // start has a page of its own.
            foreach (Object found in FindObjectsOfType(typeof(FlythroughCameraManager)))
                ((FlythroughCameraManager)found).enabled = false;
            if (m_Stage == null)
                return;
            GameObject eye = null;
            try
            {
                eye = GameObject.FindWithTag("EventCamera");
            }
            catch (Exception)
            {
            }
            Transform view = eye != null ? eye.transform : null;
            Vector3 origin = view != null ? view.position : Vector3.Zero;
            Vector3 forward = view != null ? view.forward : Vector3.Forward;
            forward.y = 0f;
            forward = Vector3.SqrMagnitude(forward) > 1e-6f ? Vector3.Normalize(forward) : Vector3.Forward;
            Vector3 side = Vector3.Cross(Vector3.Up, forward);
            for (int i = 0; i < 2; ++i)
            {
                GameObject athlete = MakeAthlete(i, ContentNames.RunnerSource, new[] { ContentNames.RunClip });
                if (athlete == null)
                    continue;
                Vector3 ground = origin + forward * 8f + side * (i == 0 ? -1f : 1f);
                ground.y = 0f;
                athlete.transform.position = ground;
                athlete.transform.rotation = Quaternion.LookRotation(side, Vector3.Up);
                athlete.animation.wrapMode = WrapMode.Loop;
                athlete.animation.Play(ContentNames.RunClip);
            }
            GameLog.Print("ContactSheet: stage " + m_Stage + " with two running athletes");
        }
    }
}
