// CommonScriptingClasses: the managed classes and helper methods that the scripting host and
// the bindings use everywhere, resolved once per assembly load by the script manager and
// cleared when no engine assembly is loaded. Fields keep the order of the host's lookup table;
// any of them may be null (a missing class, or the runtime not started).
// Threads: written on the main thread during an assembly load; read on the main thread.
#pragma once

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;

struct CommonScriptingClasses
{
    MonoClass* m_MonoBehaviour;
    MonoClass* m_Component;
    MonoClass* m_ScriptableObject;
    MonoClass* m_Vector2;
    MonoClass* m_Vector3;
    MonoClass* m_Vector4;
    MonoClass* m_Rect;
    MonoClass* m_Quaternion;
    MonoClass* m_Matrix4x4;
    MonoClass* m_Resolution;
    MonoClass* m_Particle;
    MonoClass* m_Color;
    MonoClass* m_RaycastHit;
    MonoClass* m_AnimationState;
    MonoClass* m_Collider;
    MonoClass* m_Camera;
    MonoClass* m_RenderTexture;
    MonoClass* m_LayerMask;
    MonoClass* m_SerializeField;
    MonoClass* m_SystemEnum;
    MonoClass* m_SystemIEnumerator;
    MonoClass* m_SystemUInt16;
    MonoClass* m_SystemUInt32;
    MonoClass* m_SystemInt16;
    MonoClass* m_SystemInt32;
    MonoClass* m_SystemByte;
    MonoClass* m_SystemString;
    MonoClass* m_SystemSingle;
    MonoClass* m_SystemDouble;
    MonoClass* m_WaitForSeconds;
    MonoClass* m_WaitForFixedUpdate;
    MonoClass* m_WaitForEndOfFrame;
    MonoClass* m_WWW;
    MonoClass* m_iPhoneKeyboard;
    MonoClass* m_Mesh;
    MonoClass* m_Coroutine;
    MonoClass* m_Collision;
    MonoClass* m_ContactPoint;
    MonoClass* m_ControllerColliderHit;
    MonoClass* m_Event;
    MonoClass* m_Object;
    MonoClass* m_HideInInspector;
    MonoClass* m_SerializePrivateVariables;
    MonoClass* m_RPC;
    MonoClass* m_HostData;
    MonoClass* m_BitStream;
    MonoClass* m_NetworkPlayer;
    MonoClass* m_NetworkViewID;
    MonoClass* m_NetworkMessageInfo;
    MonoClass* m_GUIStyle;
    MonoClass* m_AnimationCurve;
    MonoClass* m_Keyframe;
    MonoClass* m_BoneWeight;
    MonoMethod* m_SetupCoroutine_InvokeMember;
    MonoMethod* m_SetupCoroutine_InvokeStatic;
    MonoMethod* m_AttributeHelperEngine_GetRequiredComponents;
    MonoMethod* m_AttributeHelperEngine_CheckIsEditorScript;
    MonoMethod* m_StackTraceUtility_ExtractStackTrace;
    MonoMethod* m_StackTraceUtility_ExtractStringFromExceptionInternal;
    MonoMethod* m_StackTraceUtility_PostprocessStacktrace;
    MonoMethod* m_GUIUtility_BeginGUI;
    MonoMethod* m_GUIUtility_EndGUI;
    MonoMethod* m_GUIUtility_BeginTabControlSearch;
    MonoMethod* m_GUIUtility_EndTabControlSearch;
    MonoMethod* m_GUIUtility_Internal_GetKeyboardControl;
    MonoMethod* m_GUIUtility_Internal_SetKeyboardControl;
    MonoMethod* m_GUI_BeginWindows;
    MonoMethod* m_GUI_EndWindows;
    MonoMethod* m_Terrain_CullAllTerrains;
    MonoMethod* m_Terrain_CullAllTerrainsShadowCaster;
    MonoMethod* m_Application_CallLogCallback;
    MonoClass* m_AnimationEvent;
    MonoClass* m_AssetBundleRequest;
    MonoClass* m_AsyncOperation;
    MonoClass* m_CacheIndex;
    MonoClass* m_CachedFile;
    MonoClass* m_IDList;
    MonoClass* m_Event2;
};

// The process-wide table (all null until the script manager fills it).
CommonScriptingClasses& GetCommonScriptingClasses();
