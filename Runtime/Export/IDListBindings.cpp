// The internal calls of OrvikEngine.IDList, sorted by method name: control IDs of one script's
// GUI. The list address is the behaviour's native list; a destroyed behaviour hands in null.
// Main thread (script code).
#include "Runtime/Export/IDListBindings.h"

#include "Runtime/GUI/GUIControlIdList.h"
#include "Runtime/Mono/ScriptingExceptions.h"

static int OrvikEngine_IDList_CalculateNextFromHintList(GUIControlIdList* list, int hint)
{
    if (!list)
    {
        RaiseNullExceptionFormat("CalculateNextFromHintList accessing GUI state from destroyed monobehaviour");
        return 0;
    }
    return list->CalculateNextFromHintList(hint);
}

static void OrvikEngine_IDList_Internal_SkipToControlID(GUIControlIdList* list, int id)
{
    if (!list)
    {
        RaiseNullExceptionFormat("SkipToControlID accessing GUI state from destroyed monobehaviour");
        return;
    }
    list->SkipToControlID(id);
}

static void OrvikEngine_IDList_ResetIdx(GUIControlIdList* list)
{
    if (!list)
    {
        RaiseNullExceptionFormat("ResetIDx accessing GUI state from destroyed monobehaviour");
        return;
    }
    list->ResetIdx();
}

static const InternalCallEntry kIDListBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, IDList, CalculateNextFromHintList),
    ORVIK_INTERNAL_CALL(OrvikEngine, IDList, Internal_SkipToControlID),
    ORVIK_INTERNAL_CALL(OrvikEngine, IDList, ResetIdx),
};

const InternalCallTable kIDListBindings = ORVIK_INTERNAL_CALL_TABLE(kIDListBindingsEntries);
