// The clip generator and the packing of compressed clips. See ClipContent.h.
#include "tools/databuild/ClipContent.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <vector>

using json = nlohmann::ordered_json;

namespace
{
// The degrees-to-radians factor scripts use (Mathf.Deg2Rad), so that a generated rotation is
// the one Quaternion.Euler gives for the same angles.
const float kScriptDeg2Rad = 0.0174532924f;

// Clips hold no references the packing or the generator could need.
class NoClipReferences : public ReferenceCodec
{
public:
    // Only null can be encoded, as file 0 and path 0; any other reference in a clip's fields is an
    // error.
    bool Encode(const json& value, const std::string&, int32_t& fileID, int32_t& pathID, std::string& error) override
    {
        if (value.is_null())
        {
            fileID = pathID = 0;
            return true;
        }
        error = "a generated clip takes no object references";
        return false;
    }
    json Decode(int32_t, int32_t) override { return nullptr; }
};

// A clip that lives for one call.
struct ScratchClip
{
    // Owned by this struct: the constructor creates it and the destructor destroys it on every way
    // out of the caller, early error returns included.
    AnimationClip* m_Clip;
    ScratchClip()
        : m_Clip(static_cast<AnimationClip*>(
              CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault)))
    {
    }
    ~ScratchClip() { DestroyEngineObject(m_Clip); }
    // A copy would hold the same pointer and destroy the clip a second time.
    ScratchClip(const ScratchClip&) = delete;
    ScratchClip& operator=(const ScratchClip&) = delete;
};

// Turns a live clip into its JSON fields by writing it to bytes and decoding these through a tree
// generated from the same clip. The clip's state at the call, such as its compressed flag, decides
// what is written.
bool ClipFieldsOf(AnimationClip& clip, json& fields, std::string& error)
{
    TypeTree tree;
    GenerateTypeTree(clip, tree, 0);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(clip, bytes);
    NoClipReferences references;
    return DecodeObjectFields(tree, bytes.data(), bytes.size(), references, fields, error);
}

bool IsNumberArray(const json& value, size_t size)
{
    if (!value.is_array() || value.size() != size)
        return false;
    for (const json& item : value)
    {
        if (!item.is_number())
            return false;
    }
    return true;
}

// {"path", "keys": [[t, v0, v1, ...], ...]} with `width` numbers per key.
bool ReadKeyedEntry(const json& entry, size_t width, const std::string& where, std::string& path,
                    std::vector<std::vector<float>>& keys, std::string& error)
{
    // The object test comes first because value() throws on anything but an object. A missing key
    // yields null there, fails the type test and gets the same message as a wrong type.
    if (!entry.is_object() || !entry.value("path", json()).is_string() || !entry.value("keys", json()).is_array())
    {
        error = where + ": expected {\"path\": text, \"keys\": [...]}";
        return false;
    }
    path = entry["path"].get<std::string>();
    keys.clear();
    for (const json& key : entry["keys"])
    {
        // The width counts the time too: 4 is a time and three values, 2 a time and one value. An
        // empty key list passes.
        if (!IsNumberArray(key, width))
        {
            error = where + ": every key is an array of " + std::to_string(width) + " numbers";
            return false;
        }
        std::vector<float> numbers;
        for (const json& number : key)
            numbers.push_back(number.get<float>());
        keys.push_back(numbers);
    }
    return true;
}

// One float curve per value component, keys added by time and value with smoothed slopes.
std::vector<AnimationCurveFloat> ComponentCurves(const std::vector<std::vector<float>>& keys, int components,
                                                 bool eulerDegrees)
{
    // Every key must hold at least four numbers, and Euler input needs four components to keep the
    // whole quaternion. For example, the key [0.5, 0, 90, 0] in degrees becomes about (0, 0.707,
    // 0, 0.707), so the x, y, z and w curves each get one key at time 0.5.
    std::vector<AnimationCurveFloat> curves(static_cast<size_t>(components));
    for (const std::vector<float>& key : keys)
    {
        // The fourth value is only a filler for positions and scales, which use three components;
        // for rotations all four are overwritten below.
        float values[4] = {key[1], key[2], key[3], 0.0f};
        if (eulerDegrees)
        {
            const Quaternionf q =
                EulerToQuaternion(Vector3f(key[1] * kScriptDeg2Rad, key[2] * kScriptDeg2Rad, key[3] * kScriptDeg2Rad));
            for (int c = 0; c < 4; ++c)
                values[c] = q[c];
        }
        for (int c = 0; c < components; ++c)
            curves[static_cast<size_t>(c)].AddKey(key[0], values[c]);
    }
    return curves;
}

// Entries before a failing one have already set their curves on the clip. That does no harm, since
// GenerateClip then drops the whole scratch clip.
bool AddTransformCurves(AnimationClip& clip, const json& list, const char* name, const char* attribute, int components,
                        bool eulerDegrees, std::string& error)
{
    if (!list.is_array())
    {
        error = std::string("\"") + name + "\" is a list";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        std::string path;
        std::vector<std::vector<float>> keys;
        // The entry's place in the list goes into the message, as in "rotations[2]".
        if (!ReadKeyedEntry(list[i], 4, std::string(name) + "[" + std::to_string(i) + "]", path, keys, error))
            return false;
        const std::vector<AnimationCurveFloat> curves = ComponentCurves(keys, components, eulerDegrees);
        // Each component is a curve of its own, named like "m_LocalRotation.x"; with three
        // components the loop ends at z.
        for (int c = 0; c < components; ++c)
            clip.SetCurve(path, kClassIDTransform, 0, std::string(attribute) + "." + "xyzw"[c], &curves[c]);
    }
    return true;
}

// Unlike the transform lists, each entry names its own class ID and full attribute, and gives one
// curve with [time, value] keys.
bool AddFloatCurves(AnimationClip& clip, const json& list, std::string& error)
{
    if (!list.is_array())
    {
        error = "\"floats\" is a list";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        const std::string where = "floats[" + std::to_string(i) + "]";
        const json& entry = list[i];
        std::string path;
        std::vector<std::vector<float>> keys;
        if (!ReadKeyedEntry(entry, 2, where, path, keys, error))
            return false;
        if (!entry.value("classID", json()).is_number_integer() || !entry.value("attribute", json()).is_string())
        {
            error = where + ": expected a \"classID\" number and an \"attribute\" text";
            return false;
        }
        AnimationCurveFloat curve;
        for (const std::vector<float>& key : keys)
            curve.AddKey(key[0], key[1]);
        clip.SetCurve(path, entry["classID"].get<int>(), 0, entry["attribute"].get<std::string>(), &curve);
    }
    return true;
}

bool AddEvents(AnimationClip& clip, const json& list, std::string& error)
{
    if (!list.is_array())
    {
        error = "\"events\" is a list";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        const json& entry = list[i];
        AnimationEvent event;
        // value() throws when a field is present with the wrong type, so one handler covers every
        // malformed event.
        try
        {
            // The time is the only required field. The empty exception just leads to the handler
            // below, which writes its own message.
            if (!entry.is_object() || !entry.value("time", json()).is_number())
                throw std::runtime_error("");
            event.time = entry["time"].get<float>();
            // Fields left out become empty texts or zeros.
            event.functionName = entry.value("functionName", std::string());
            event.data = entry.value("data", std::string());
            event.floatParameter = entry.value("floatParameter", 0.0f);
            event.intParameter = entry.value("intParameter", 0);
            event.messageOptions = entry.value("messageOptions", 0);
        }
        catch (const std::exception&)
        {
            error = "events[" + std::to_string(i) +
                    "]: expected {\"time\": number, \"functionName\": text, ...} with fields of their types";
            return false;
        }
        clip.AddEvent(event);
    }
    return true;
}
} // namespace

// Builds a real clip from the arguments and reads its fields back, so the JSON has the form the
// class itself writes. The output is assigned only at the end; on failure it keeps what it held.
bool GenerateClip(const json& arguments, json& fields, std::string& error)
{
    static const char* const kKnown[] = {"sampleRate", "wrapMode", "compressed", "rotations",
                                         "positions",  "scales",   "floats",     "events"};
    if (!arguments.is_object())
    {
        error = "expected an object of arguments";
        return false;
    }
    for (const auto& item : arguments.items())
    {
        // An unknown name is an error, so a misspelt argument is not silently ignored.
        if (std::find_if(std::begin(kKnown), std::end(kKnown),
                         [&item](const char* name) { return item.key() == name; }) == std::end(kKnown))
        {
            error = "unknown argument \"" + item.key() + "\"";
            return false;
        }
    }
    // Checked here because value() below would throw on a wrong type. The contains() tests guard
    // operator[], which must not be used on a const object for a missing key.
    if ((arguments.contains("sampleRate") && !arguments["sampleRate"].is_number()) ||
        (arguments.contains("wrapMode") && !arguments["wrapMode"].is_number_integer()) ||
        (arguments.contains("compressed") && !arguments["compressed"].is_boolean()))
    {
        error = "\"sampleRate\" is a number, \"wrapMode\" an integer and \"compressed\" true or false";
        return false;
    }

    ScratchClip scratch;
    AnimationClip& clip = *scratch.m_Clip;
    clip.SetSampleRate(arguments.value("sampleRate", 60.0f));
    clip.SetWrapMode(arguments.value("wrapMode", 0));
    // Stands in for a list that is left out: the helpers accept it and add nothing. The chain
    // below stops at the first failure, whose error is the one reported.
    const json none = json::array();
    if (!AddTransformCurves(clip, arguments.value("rotations", none), "rotations", "m_LocalRotation", 4, true, error) ||
        !AddTransformCurves(clip, arguments.value("positions", none), "positions", "m_LocalPosition", 3, false,
                            error) ||
        !AddTransformCurves(clip, arguments.value("scales", none), "scales", "m_LocalScale", 3, false, error) ||
        !AddFloatCurves(clip, arguments.value("floats", none), error) ||
        !AddEvents(clip, arguments.value("events", none), error))
        return false;
    // Runs once all rotation curves are set. A quaternion and its negative are the same rotation,
    // but curves interpolate each component: y angles of 350 and then 0 degrees give w near -0.996
    // and then 1, a long swing for a 10 degree turn unless the signs are matched.
    clip.EnsureQuaternionContinuity();

    // The plain form; a compressed clip is packed when the object is written.
    json generated;
    if (!ClipFieldsOf(clip, generated, error))
        return false;
    // The scratch clip's own name is not part of the result.
    generated.erase("m_Name");
    // The flag is set in the JSON only. Set on the clip before its fields were read, it would have
    // had the rotations written in compressed form.
    generated["m_Compressed"] = arguments.value("compressed", false);
    fields = generated;
    return true;
}

// Expects the entry of the animation clip class, since the bytes encoded with its tree are read
// into a clip.
bool PackCompressedClipRotations(const ClassTypeTrees::Entry& entry, json& fields, std::string& error)
{
    const json compressed = fields.value("m_Compressed", json());
    const json rotations = fields.value("m_RotationCurves", json());
    // The flag may be true or the number 1. A clip that is not compressed, or has no rotation
    // curves, succeeds with its fields unchanged.
    if (!(compressed == true || compressed == 1) || !rotations.is_array() || rotations.empty())
        return true;

    // The rotation curves alone, read as a plain clip and written compressed.
    json plain = {{"m_Name", fields.value("m_Name", json(""))}, {"m_RotationCurves", rotations}};
    NoClipReferences references;
    std::vector<uint8_t> bytes;
    // The entry's defaults are passed along because the plain object holds just a name and the
    // rotation curves.
    if (!EncodeObjectFields(entry.m_Tree, plain, entry.m_Defaults, references, bytes, error))
        return false;
    ScratchClip scratch;
    ReadObjectFromBuffer(*scratch.m_Clip, bytes);
    // Set after the read, which fills the clip's fields from plain bytes, and before the write,
    // which the flag switches to the compressed form.
    scratch.m_Clip->SetCompressed(true);
    json packed;
    if (!ClipFieldsOf(*scratch.m_Clip, packed, error))
        return false;
    // The rotations move from the plain list to the packed one, so they are not stored twice;
    // other curves stay as they are. The fields are touched only now, when nothing can fail any
    // more.
    fields["m_RotationCurves"] = json::array();
    fields["m_CompressedRotationCurves"] = packed["m_CompressedRotationCurves"];
    return true;
}
