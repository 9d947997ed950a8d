// The process-wide table of common managed classes and helper methods.
#include "Runtime/Mono/CommonScriptingClasses.h"

CommonScriptingClasses& GetCommonScriptingClasses()
{
    static CommonScriptingClasses s_Classes = {};
    return s_Classes;
}
