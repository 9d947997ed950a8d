// The high jump athlete's paths and phase curves, found by their object names at start: the
// run-up and run-out paths and the seven phase curves. The rise and descent curves' shapes are
// captured once, so that every attempt's reset undoes the heights set for the flight. A missing
// object leaves its curve unset; sampling a state without a curve stands still at the origin.
// Main thread only.
using System;
using System.Collections.Generic;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpTrajectory : MonoBehaviour, IHighjumpTrajectory
    {
        public const string RunUpName = "RunUpPath";
        public const string RunOutName = "RunOutPath";
        public const string TakeoffMarkerName = "TakeoffMarker";
        static readonly string[] s_CurveNames = {
            "BalkCurve", "TakeOffCurve", "RiseCurve", "ClearanceCurve", "DescentCurve", "LandingCurve", "ClearedCurve",
        };

        public ICameraPath runUpPath, runOutPath;
        public HighjumpCameraPath balkCurve, takeOffCurve, riseCurve, clearanceCurve, descentCurve, landingCurve,
            clearedCurve;
        Transform m_TakeoffMarker;

        public void Start()
        {
            runUpPath = Find(RunUpName);
            runOutPath = Find(RunOutName);
            HighjumpCameraPath[] curves = new HighjumpCameraPath[s_CurveNames.Length];
            for (int i = 0; i < curves.Length; ++i)
                curves[i] = Find(s_CurveNames[i]) as HighjumpCameraPath;
            balkCurve = curves[0];
            takeOffCurve = curves[1];
            riseCurve = curves[2];
            clearanceCurve = curves[3];
            descentCurve = curves[4];
            landingCurve = curves[5];
            clearedCurve = curves[6];
            GameObject marker = GameObject.Find(TakeoffMarkerName);
            m_TakeoffMarker = marker != null ? marker.transform : null;
        }

        static ICameraPath Find(string objectName)
        {
            GameObject found = GameObject.Find(objectName);
            return found != null ? found.GetComponent(typeof(CameraPath)) as ICameraPath : null;
        }

        public ICameraPath PathFor(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.RunUp: return runUpPath;
            case PlayerStateEnum.TakeOff: return takeOffCurve;
            case PlayerStateEnum.Rise: return riseCurve;
            case PlayerStateEnum.Balk: return balkCurve;
            case PlayerStateEnum.Clearance: return clearanceCurve;
            case PlayerStateEnum.Descent: return descentCurve;
            case PlayerStateEnum.Landing: return landingCurve;
            case PlayerStateEnum.Cleared: return clearedCurve;
            case PlayerStateEnum.RunOut: return runOutPath;
            default: throw new ArgumentException("The high jump has no path for the state " + state);
            }
        }

        HighjumpCameraPath CurveFor(PlayerStateEnum state)
        {
            return PathFor(state) as HighjumpCameraPath;
        }

        public Vector3 PositionAt(float progress, PlayerStateEnum state)
        {
            ICameraPath path = PathFor(state);
            return path != null ? path.PointAt(progress) : Vector3.Zero;
        }

        public void CaptureFlightCurves()
        {
            if (riseCurve != null)
                riseCurve.CaptureNodePositions();
            if (descentCurve != null)
                descentCurve.CaptureNodePositions();
        }

        public Vector3 TakeoffPointFor(Vector3 position)
        {
            return m_TakeoffMarker != null ? m_TakeoffMarker.position - position : Vector3.Zero;
        }

        // The phase curves found by name and any curve below this object; each once.
        public void Reset()
        {
            List<HighjumpCameraPath> curves = new List<HighjumpCameraPath> {
                balkCurve, takeOffCurve, riseCurve, clearanceCurve, descentCurve, landingCurve, clearedCurve,
            };
            foreach (Component component in GetComponentsInChildren(typeof(HighjumpCameraPath), true))
                curves.Add((HighjumpCameraPath)component);
            List<HighjumpCameraPath> done = new List<HighjumpCameraPath>();
            foreach (HighjumpCameraPath curve in curves)
            {
                if (curve == null || done.Contains(curve))
                    continue;
                done.Add(curve);
                curve.ResetRotation();
                curve.RestoreNodePositions();
            }
        }

        public void PreparePhase(Vector3 from, PlayerStateEnum state, Vector3 target)
        {
            HighjumpCameraPath curve = CurveFor(state);
            if (curve != null)
                curve.AlignTo(from, target);
        }

        public void SetPhaseHeight(float height, PlayerStateEnum state)
        {
            HighjumpCameraPath curve;
            if (state == PlayerStateEnum.Rise)
                curve = riseCurve;
            else if (state == PlayerStateEnum.Descent)
                curve = descentCurve;
            else
            {
                GameLog.Print("HighjumpTrajectory: only the rise and descent curves take a height, not " + state);
                return;
            }
            if (curve != null)
                curve.RaiseAndStraighten(height);
        }
    }
}
