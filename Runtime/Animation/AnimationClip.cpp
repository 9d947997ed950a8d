// AnimationClip: curves and events, range, editing, transfer and the packed rotation curves.
// Main thread.
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Holds a clip's rotation, position, scale and float curves with its events, and edits, crops,
// loads and saves them. SetCurve, AddEvent and ClearCurves finish a change through NotifyChanged,
// which marks the cached time range stale and passes the clip's user list to the one installed
// hook; GetRange then refills the cache on demand. Transfer runs one field order for loading and
// saving and, when the compressed flag is set, sends the rotation curves through the codec instead
// of storing them plainly. A load leaves the cache alone until AfterLoad runs, so AfterLoad has to
// follow it.
ORVIK_IMPLEMENT_CLASS(AnimationClip);

namespace
{
AnimationClipChangedHook s_ClipChangedHook = nullptr;

const float kRangeInfinity = std::numeric_limits<float>::infinity();
// Inverted on purpose: any finite time replaces both ends under min and max, so it serves as the
// start value for folding ranges. No real range looks like it, so it also marks the cache as
// stale.
const std::pair<float, float> kStaleRange(kRangeInfinity, -kRangeInfinity);

// The script reference is a "PPtr<MonoScript>" field; the script class lives above this layer,
// so the type tree is given its name here.
template <class TransferFunction> void TransferScriptReference(TransferFunction& transfer, PPtr<MonoScript>& script)
{
    // Both branches use the field name "script", so the type tree and the data agree.
    if constexpr (TransferFunction::IsTypeTree())
    {
        transfer.BeginTransfer("script", "PPtr<MonoScript>", &script, kNoTransferFlags);
        transfer.TransferPPtr(script);
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(script, "script");
}

// CompressRotationCurves copies keys between the two types with memcpy and
// DecompressRotationCurves reinterprets them, so a layout change on one side must stop the build
// here.
static_assert(sizeof(RotationKey) == sizeof(Keyframe<Quaternionf>) &&
                  offsetof(RotationKey, value) == offsetof(Keyframe<Quaternionf>, value) &&
                  offsetof(RotationKey, outSlope) == offsetof(Keyframe<Quaternionf>, outSlope),
              "the codec's rotation keys are the clip's quaternion keys");
} // namespace

// The least a record takes in the data: what a stored record count is checked against.
template <> struct MinimumSerializedSizeOf<AnimationClip::QuaternionCurve>
{
    // Four counts or codes of four bytes each, with no keys and no path characters: 4 * 4 = 16.
    static constexpr int value = 16; // key count, two codes, path count
};
template <> struct MinimumSerializedSizeOf<AnimationClip::Vector3Curve>
{
    static constexpr int value = 16;
};
template <> struct MinimumSerializedSizeOf<AnimationClip::FloatCurve>
{
    // The 16 above, 4 for the attribute count, 4 for the class ID and 8 for the script reference.
    static constexpr int value = 32; // as above, attribute count, class ID, script reference
};
template <> struct MinimumSerializedSizeOf<AnimationEvent>
{
    // Time 4, the counts of functionName and data 4 each, the object reference 8, and 4 each for
    // the float, the integer and the options: 32 in all. A required field added to Transfer raises
    // this minimum.
    static constexpr int value = 32;
};

// The order and names of these calls are the stored layout for reading and writing alike, so
// moving or renaming one changes the format. The same goes for the curve records below.
template <class TransferFunction> void AnimationEvent::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(time, "time");
    transfer.Transfer(functionName, "functionName");
    transfer.Transfer(data, "data");
    transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
    transfer.Transfer(floatParameter, "floatParameter");
    TransferAsInt(transfer, intParameter, "intParameter");
    TransferAsInt(transfer, messageOptions, "messageOptions");
}

template <class TransferFunction> void AnimationClip::QuaternionCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(path, "path");
}

template <class TransferFunction> void AnimationClip::Vector3Curve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(path, "path");
}

template <class TransferFunction> void AnimationClip::FloatCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(attribute, "attribute");
    transfer.Transfer(path, "path");
    TransferAsInt(transfer, classID, "classID");
    TransferScriptReference(transfer, script);
}

// The flag comes first because it decides how the rotation lists that follow are handled. Both
// lists are transferred in every branch and in the same order, which keeps the position of the
// later fields the same whichever one is in use.
template <class TransferFunction> void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Compressed, "m_Compressed", kMetaFlagReadOnly);
    // The bool is a single byte; aligning after it puts the list that follows back on an aligned
    // position.
    transfer.Align();

    // Both rotation lists are always there; the one the flag does not choose is empty.
    std::vector<CompressedAnimationCurve> compressed;
    if constexpr (TransferFunction::IsReading())
    {
        if (m_Compressed)
        {
            // The plain list still has to be read to move past it, but its content is dropped: the
            // compressed list supplies the curves.
            QuaternionCurves ignored;
            transfer.Transfer(ignored, "m_RotationCurves", kMetaFlagHidden);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaFlagHidden);
            DecompressRotationCurves(compressed);
        }
        else
        {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaFlagHidden);
            // Read only to move past it; the result is discarded with the local vector.
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaFlagHidden);
        }
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        if (m_Compressed)
        {
            // An empty list stands in for the plain curves, so the clip's own m_RotationCurves
            // stay untouched by saving.
            QuaternionCurves none;
            transfer.Transfer(none, "m_RotationCurves", kMetaFlagHidden);
            CompressRotationCurves(compressed);
        }
        else
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaFlagHidden);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaFlagHidden);
    }
    else
    {
        // Passes that neither read nor write data, such as building the type tree, see both lists
        // as fields.
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaFlagHidden);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaFlagHidden);
    }

    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaFlagHidden);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaFlagHidden);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaFlagHidden);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    TransferAsInt(transfer, m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Events, "m_Events", kMetaFlagHidden);
}
ORVIK_IMPLEMENT_TRANSFER(AnimationClip);

// There is one hook for all clips: a second call replaces the first, and nullptr turns
// notification off.
void SetAnimationClipChangedHook(AnimationClipChangedHook hook)
{
    s_ClipChangedHook = hook;
}

// The range starts as (0, 0), which is not the stale mark, so GetRange returns it as it is until
// the first NotifyChanged.
AnimationClip::AnimationClip(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Compressed(false), m_SampleRate(60.0f), m_WrapMode(0), m_CachedRange(0.0f, 0.0f)
{
}

// The hook gets a null clip here, where NotifyChanged passes this, so it can tell a dying clip
// from a changed one. It runs first, while the user list and the curves still exist.
AnimationClip::~AnimationClip()
{
    if (s_ClipChangedHook != nullptr)
        s_ClipChangedHook(nullptr, m_UserList);
    m_Events.clear();
    m_FloatCurves.clear();
    m_ScaleCurves.clear();
    m_PositionCurves.clear();
    m_RotationCurves.clear();
}

// Loaded data replaces the curves without touching the cache, so the range is marked stale and the
// users are told, whatever the mode.
void AnimationClip::AfterLoad(AfterLoadMode mode)
{
    NotifyChanged();
}

// The range is marked stale before the hook runs, so a hook that calls GetRange gets the new range
// and not the old one.
void AnimationClip::NotifyChanged()
{
    m_CachedRange = kStaleRange;
    if (s_ClipChangedHook != nullptr)
        s_ClipChangedHook(this, m_UserList);
}

namespace
{
// Widens the given range in place, so successive calls over several lists gather one common range.
template <class Curves> void FoldCurveRanges(const Curves& curves, std::pair<float, float>& range)
{
    for (const auto& record : curves)
    {
        const std::pair<float, float> curveRange = record.curve.GetRange();
        range.first = std::min(range.first, curveRange.first);
        range.second = std::max(range.second, curveRange.second);
    }
}
} // namespace

// Folds all four curve lists and the events into one range and caches it. Curves over 0 to 1 with
// a last event at 2 give (0, 2).
std::pair<float, float> AnimationClip::GetRange()
{
    if (m_CachedRange != kStaleRange)
        return m_CachedRange;
    std::pair<float, float> range = kStaleRange;
    FoldCurveRanges(m_RotationCurves, range);
    FoldCurveRanges(m_PositionCurves, range);
    FoldCurveRanges(m_ScaleCurves, range);
    FoldCurveRanges(m_FloatCurves, range);
    if (!m_Events.empty())
    {
        // Looking at the first and last event is enough only because the events are kept in time
        // order, as AddEvent does.
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
    }
    // Neither bound moved, as in a clip with no curves and no events, so a one-second range
    // replaces the infinite one. It also differs from the stale mark, so it is cached like any
    // other.
    if (range == kStaleRange)
        range = std::make_pair(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

namespace
{
// A text shorter than the prefix compares unequal, so no length check is needed.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// 'x', 'y', 'z', 'w' → 0 … 3 among the first `components`; −1 otherwise.
int ComponentOfAttribute(const std::string& attribute, int components)
{
    if (attribute.empty())
        return -1;
    const char* letters = "xyzw";
    const char* found = std::strchr(letters, attribute.back());
    // strchr also matches the terminating zero, so an attribute ending in a zero character would
    // otherwise come out as index 4.
    if (found == nullptr || attribute.back() == '\0')
        return -1;
    const int index = static_cast<int>(found - letters);
    // Cuts the letters to the curve's size: "m_LocalRotation.w" gives 3 with four components,
    // while a 'w' on a position, with three, gives -1.
    return index < components ? index : -1;
}

// The transform curve lists: rotation (four components) and position and scale (three).
template <class Record, class Writer>
void SetTransformCurve(std::vector<Record>& curves, const std::string& path, const std::string& attribute,
                       const AnimationCurveFloat* curve, int components, const char* wholeName, const char* scriptName,
                       const std::string& removalMessage, Writer writeComponent, AnimationClip& clip)
{
    // A record is found by path alone: the x, y, z and w curves of one transform are components of
    // the same record.
    auto found =
        std::find_if(curves.begin(), curves.end(), [&path](const Record& record) { return record.path == path; });
    if (curve != nullptr)
    {
        if (found == curves.end())
        {
            curves.push_back(Record());
            curves.back().path = path;
            // push_back may move the vector's storage, which invalidates the old iterator, so it
            // is taken again.
            found = curves.end() - 1;
        }
        const int component = ComponentOfAttribute(attribute, components);
        if (component < 0)
            ErrorString("Can't assign curve because " + attribute + " is not a valid Transform property.");
        else
            writeComponent(*curve, component, found->curve);
        clip.NotifyChanged();
        return;
    }
    // A null curve means removal, and that works only for the whole property: "m_LocalRotation" or
    // "localRotation" erases the record, while "m_LocalRotation.x" reports an error and leaves the
    // list unchanged.
    if (attribute != wholeName && attribute != scriptName)
    {
        ErrorString(removalMessage);
        return;
    }
    // Removing a curve that is not there is no error, and with nothing changed the hook is not
    // called.
    if (found == curves.end())
        return;
    curves.erase(found);
    clip.NotifyChanged();
}
} // namespace

// Sets or, with a null curve, removes one curve. Transform rotation, position and scale go to
// their own lists, one component at a time; everything else goes to the float list, where class
// ID, path, attribute and script together identify a record.
void AnimationClip::SetCurve(const std::string& path, int classID, int script, const std::string& attribute,
                             const AnimationCurveFloat* curve)
{
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    // Both the serialized and the script spelling are accepted. A transform attribute with another
    // prefix, such as "localEulerAngles.x", falls through to the float list.
    if (classID == kClassIDTransform)
    {
        if (StartsWith(attribute, "m_LocalRotation") || StartsWith(attribute, "localRotation"))
        {
            SetTransformCurve(m_RotationCurves, path, attribute, curve, 4, "m_LocalRotation", "localRotation",
                              "Can't remove individual animation rotation curve " + attribute +
                                  " you must remove the entire animation curve with m_LocalRotation.",
                              SetQuaternionComponentCurve, *this);
            return;
        }
        if (StartsWith(attribute, "m_LocalPosition") || StartsWith(attribute, "localPosition"))
        {
            SetTransformCurve(m_PositionCurves, path, attribute, curve, 3, "m_LocalPosition", "localPosition",
                              "Can't remove individual position animation curve " + attribute +
                                  " you must remove the entire animation curve with m_LocalPosition.",
                              SetVector3ComponentCurve, *this);
            return;
        }
        if (StartsWith(attribute, "m_LocalScale") || StartsWith(attribute, "localScale"))
        {
            SetTransformCurve(m_ScaleCurves, path, attribute, curve, 3, "m_LocalScale", "localScale",
                              "Can't remove individual scale animation curve " + attribute +
                                  " you must remove the entire animation curve with m_LocalScale.",
                              SetVector3ComponentCurve, *this);
            return;
        }
    }

    auto found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(),
                              [&](const FloatCurve& record)
                              {
                                  return record.classID == classID && record.path == path &&
                                         record.attribute == attribute && record.script.GetInstanceID() == script;
                              });
    if (curve != nullptr)
    {
        if (found == m_FloatCurves.end())
        {
            m_FloatCurves.push_back(FloatCurve());
            found = m_FloatCurves.end() - 1;
            found->path = path;
            found->attribute = attribute;
            found->classID = classID;
            found->script = PPtr<MonoScript>::FromInstanceID(script);
        }
        // An existing record only gets its keys replaced, so setting the same property twice
        // leaves one record.
        found->curve = *curve;
        NotifyChanged();
        return;
    }
    if (found == m_FloatCurves.end())
        return;
    m_FloatCurves.erase(found);
    NotifyChanged();
}

// Inserts before the first event whose time is not smaller, which keeps the list sorted for
// GetRange and for the next search. An event with an equal time goes ahead of those already there:
// adding 1 to 0, 1, 2 puts it at index 1.
void AnimationClip::AddEvent(const AnimationEvent& event)
{
    const auto position = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                                           [](const AnimationEvent& e, float time) { return e.time < time; });
    m_Events.insert(position, event);
    NotifyChanged();
}

// The events stay, so afterwards the range comes from them alone, or is (0, 1) when there are
// none.
void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    NotifyChanged();
}

void AnimationClip::EnsureQuaternionContinuity()
{
    // The leading :: is needed: inside the class the bare name means this member function, which
    // takes no curve.
    for (QuaternionCurve& record : m_RotationCurves)
        ::EnsureQuaternionContinuity(record.curve);
    // Key times do not change: the range cache stays.
    if (s_ClipChangedHook != nullptr)
        s_ClipChangedHook(this, m_UserList);
}

namespace
{
// Crops each curve to the frame range, sets both wrap modes to once and, if asked, appends a loop
// frame. afterLoop runs only after that append, since it deals with the key just added.
template <class Record, class AfterLoop>
void CropCurves(std::vector<Record>& curves, int low, int high, float rate, bool addLoopFrame, AfterLoop afterLoop)
{
    for (size_t i = 0; i < curves.size();)
    {
        auto& curve = curves[i].curve;
        if (!curve.CropToFrames(low, high, rate))
        {
            // The next record slides into position i, so the index is not advanced. A curve that
            // CropToFrames rejects takes its whole record with it.
            curves.erase(curves.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        curve.SetPostInfinity(kCurveWrapOnce);
        curve.SetPreInfinity(kCurveWrapOnce);
        if (addLoopFrame)
        {
            // For frames 10 to 20 this passes 11, the number of frames with both ends counted.
            curve.AddLoopFrame(high - low + 1, rate);
            afterLoop(curve);
        }
        ++i;
    }
}
} // namespace

void AnimationClip::CropToFrameRange(int firstFrame, int lastFrame, bool addLoopFrame)
{
    // The two frames may come in either order: (20, 10) crops the same as (10, 20).
    const int low = std::min(firstFrame, lastFrame);
    const int high = std::max(firstFrame, lastFrame);
    const float rate = m_SampleRate;
    // Only rotations need the extra step, because a quaternion and its negation are the same
    // rotation and the added key may have the opposite sign from the one before it. The other
    // lists get a function that does nothing.
    CropCurves(m_RotationCurves, low, high, rate, addLoopFrame, EnsureLastKeyContinuity);
    auto nothing = [](auto&) {};
    CropCurves(m_PositionCurves, low, high, rate, addLoopFrame, nothing);
    CropCurves(m_ScaleCurves, low, high, rate, addLoopFrame, nothing);
    CropCurves(m_FloatCurves, low, high, rate, addLoopFrame, nothing);
}

// Encodes each rotation curve into the output record at the same index, reusing one key buffer.
// The clip's own curves are only read.
void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& output)
{
    output.resize(m_RotationCurves.size());
    bool warned = false;
    RotationCurveKeys keys;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& record = m_RotationCurves[i];
        const int count = record.curve.GetKeyCount();
        keys.keys.resize(static_cast<size_t>(count));
        // The guard keeps memcpy away from a curve without keys, where the buffer pointer may be
        // null.
        if (count != 0)
            std::memcpy(keys.keys.data(), record.curve.GetKeys(), sizeof(RotationKey) * static_cast<size_t>(count));
        keys.preInfinity = record.curve.m_PreInfinity;
        keys.postInfinity = record.curve.m_PostInfinity;
        keys.path = record.path;
        output[i].EncodeRotationCurve(keys);
        // Looks at the first key only, with a small tolerance: a start at -0.000005 passes and one
        // at -0.1 is logged. The curve is encoded either way, and the message appears once per
        // call however many curves are affected.
        if (count != 0 && record.curve.GetKey(0).time < -0.00001f && !warned)
        {
            warned = true;
            ORVIK_LOG_AT(std::string("Animation Clip ") + GetName() +
                             " contains negative time keys. This may cause your animation to look wrong, as negative "
                             "time keys are not supported in compressed animation clips!",
                         kLogModeLog, GetInstanceID());
        }
    }
}

// Replaces the rotation curves with the decoded ones, index for index. A damaged record does not
// stop the load: the others are still decoded, and only the first failure is reported.
void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& input)
{
    m_RotationCurves.resize(input.size());
    bool reported = false;
    RotationCurveKeys keys;
    for (size_t i = 0; i < input.size(); ++i)
    {
        QuaternionCurve& record = m_RotationCurves[i];
        if (!input[i].DecodeRotationCurve(keys) && !reported)
        {
            // A damaged record: the curve keeps no keys.
            reported = true;
            ErrorStringObject(std::string("Animation Clip ") + GetName() +
                                  " has a damaged compressed rotation curve '" + keys.path +
                                  "'; it is loaded without keys.",
                              GetInstanceID());
        }
        const int count = static_cast<int>(keys.keys.size());
        // resize keeps records that were already in the list, so their old keys are removed first;
        // otherwise a record decoded without keys would keep showing them.
        record.curve.m_Curve.Resize(0);
        if (count != 0)
        {
            // Valid because the static_assert near the top ties the layouts of the two key types
            // together.
            const Keyframe<Quaternionf>* first = reinterpret_cast<const Keyframe<Quaternionf>*>(keys.keys.data());
            record.curve.m_Curve.Assign(first, first + count);
        }
        // The stored codes as they are (not through the WrapMode setters), then fresh caches.
        record.curve.m_PreInfinity = keys.preInfinity;
        record.curve.m_PostInfinity = keys.postInfinity;
        // The keys and codes were written straight into the members, so whatever the curve had
        // cached from its earlier keys must be dropped before the next evaluation.
        record.curve.InvalidateCache();
        record.path = keys.path;
    }
}
