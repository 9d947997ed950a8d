// The internal calls of OrvikEngine.PlayerPrefs, sorted by method name: the user preferences,
// keys and text values in UTF-8. A setter answers whether the store took the value, so that the
// managed side can raise PreferencesWriteException for a refused write. Main thread (script
// code).
#include "Runtime/Export/PlayerPrefsBindings.h"

#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

static void OrvikEngine_PlayerPrefs_DeleteAll()
{
    PlayerPrefs::DeleteAll();
}

// The key is converted to UTF-8 std::string on each call, so the store never holds a reference to
// the managed string.
static void OrvikEngine_PlayerPrefs_DeleteKey(MonoString* key)
{
    PlayerPrefs::DeleteKey(ManagedStringToString(key));
}

// The default goes to the store along with the key, so the choice between stored value and default
// is made there, unlike in GetString below.
static float OrvikEngine_PlayerPrefs_GetFloat(MonoString* key, float defaultValue)
{
    return PlayerPrefs::GetFloat(ManagedStringToString(key), defaultValue);
}

static int OrvikEngine_PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    return PlayerPrefs::GetInt(ManagedStringToString(key), defaultValue);
}

static MonoString* OrvikEngine_PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    // Converted once and used for both the test and the read, so the two look up the same bytes.
    const std::string utf8Key = ManagedStringToString(key);
    // The presence test comes first so that a missing key gives back the caller's own managed
    // string, unconverted and possibly null. A key that is present with empty text answers that
    // empty text, not the default.
    if (!PlayerPrefs::HasKey(utf8Key))
        return defaultValue;
    return CreateManagedStringFromString(PlayerPrefs::GetString(utf8Key));
}

static mono_bool OrvikEngine_PlayerPrefs_HasKey(MonoString* key)
{
    return PlayerPrefs::HasKey(ManagedStringToString(key));
}

// The answer is the store's own bool widened to mono_bool. It must be passed on, since a false is
// the managed side's only sign of a refused write.
static mono_bool OrvikEngine_PlayerPrefs_TrySetFloat(MonoString* key, float value)
{
    return PlayerPrefs::SetFloat(ManagedStringToString(key), value);
}

static mono_bool OrvikEngine_PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    return PlayerPrefs::SetInt(ManagedStringToString(key), value);
}

static mono_bool OrvikEngine_PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value)
{
    return PlayerPrefs::SetString(ManagedStringToString(key), ManagedStringToString(value));
}

// The functions above are static, so one left out of this list is unreachable from script code.
static const InternalCallEntry kPlayerPrefsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, PlayerPrefs, DeleteAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, PlayerPrefs, DeleteKey),
    ORVIK_INTERNAL_CALL(OrvikEngine, PlayerPrefs, GetFloat),
    ORVIK_INTERNAL_CALL(OrvikEngine, PlayerPrefs, GetInt),
    ORVIK_INTERNAL_CALL(OrvikEngine, PlayerPrefs, GetString),
    ORVIK_INTERNAL_CALL(OrvikEngine, PlayerPrefs, HasKey),
    ORVIK_INTERNAL_CALL(OrvikEngine, PlayerPrefs, TrySetFloat),
    ORVIK_INTERNAL_CALL(OrvikEngine, PlayerPrefs, TrySetInt),
    ORVIK_INTERNAL_CALL(OrvikEngine, PlayerPrefs, TrySetSetString),
};

const InternalCallTable kPlayerPrefsBindings = ORVIK_INTERNAL_CALL_TABLE(kPlayerPrefsBindingsEntries);
