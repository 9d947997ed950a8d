// AnimationCurve: keys and transfer. Threads: see the header.
#include "Runtime/Animation/AnimationCurve.h"

#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>

template <class TransferFunction> void AnimationCurve::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve", kMetaFlagHidden);
    SerializedInt preInfinity = {m_PreInfinity};
    SerializedInt postInfinity = {m_PostInfinity};
    transfer.Transfer(preInfinity, "m_PreInfinity", kMetaFlagHidden);
    transfer.Transfer(postInfinity, "m_PostInfinity", kMetaFlagHidden);
    m_PreInfinity = preInfinity.m_Value;
    m_PostInfinity = postInfinity.m_Value;
}

template void AnimationCurve::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
template void AnimationCurve::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void AnimationCurve::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void AnimationCurve::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);

void AnimationCurve::SetKeys(const Keyframe* keys, int count)
{
    if (keys == nullptr || count <= 0)
    {
        m_Curve.clear();
        return;
    }
    m_Curve.assign(keys, keys + count);
    std::stable_sort(m_Curve.begin(), m_Curve.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}
