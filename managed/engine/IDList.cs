// The control IDs of one immediate-mode GUI pass: the managed face of a native control-ID list.
// It also collects the tab stops met during key-press passes, in request order.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class IDList
    {
        // The native list's address; zero once its behaviour is gone.
        internal IntPtr m_Ref;
        internal List<int> focusList = new List<int>();

        // Shared by every list and kept for the whole run.
        internal static Hashtable stateObjects = new Hashtable();
        internal static Hashtable namedControls = new Hashtable();
        internal static string pendingName;

        // Made by the scripting host over a native list.
        public IDList(IntPtr nativeList)
        {
            m_Ref = nativeList;
        }

        internal void BeginPass(bool clearFocusList)
        {
            // A behaviour that destroyed itself in its OnGUI still ends its pass: nothing to rewind.
            if (m_Ref != IntPtr.Zero)
                ResetIdx(m_Ref);
            if (clearFocusList)
                focusList.Clear();
        }

        internal void SkipTo(int id)
        {
            Internal_SkipToControlID(m_Ref, id);
        }

        internal int GetNext(int hint, GUIFocusKind focus)
        {
            return GetNext(hint, focus, GUIUtility.s_PlaceholderRect);
        }

        internal int GetNext(int hint, GUIFocusKind focus, Rect rect)
        {
            Event current = Event.currentEvent;
            EventType kind = current != null ? current.kind : EventType.Ignored;
            if (kind == EventType.Consumed)
                return -1;
            int id = CalculateNextFromHintList(m_Ref, hint);
            if (pendingName != null)
            {
                namedControls[pendingName] = new NamedControlRecord(id);
                pendingName = null;
            }
            if (kind == EventType.Measure)
                return id;
            if (current.storedKind != EventType.KeyPress || !GUI.GetEnabled())
                return id;

            if (GUIUtility.IsTabStop(focus))
            {
                focusList.Add(id);
                switch (GUIUtility.s_TabSearch)
                {
                    case TabSearchState.SeekingCurrent:
                        if (GUIUtility.s_FirstTabID == 0)
                            GUIUtility.s_FirstTabID = id;
                        if (id == GUIUtility.keyboardFocusControl)
                            GUIUtility.s_TabSearch = TabSearchState.CurrentFound;
                        else
                            GUIUtility.s_PreviousTabID = id;
                        GUIUtility.s_LastTabID = id;
                        break;
                    case TabSearchState.CurrentFound:
                        GUIUtility.s_NextTabID = id;
                        GUIUtility.s_TabSearch = TabSearchState.NextFound;
                        GUIUtility.s_LastTabID = id;
                        break;
                    case TabSearchState.NextFound:
                        GUIUtility.s_LastTabID = id;
                        break;
                }
            }

            if (rect != GUIUtility.s_PlaceholderRect)
            {
                if (id == GUIUtility.keyboardFocusControl)
                    GUIUtility.s_FocusScrollView = GUI.InnermostScrollView();
                GUIUtility.s_FocusRects[id] = rect;
            }
            return id;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int CalculateNextFromHintList(IntPtr list, int hint);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_SkipToControlID(IntPtr list, int id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ResetIdx(IntPtr list);
    }
}
