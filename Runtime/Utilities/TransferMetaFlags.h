// TransferMetaFlags: the meta flags of a serialized field. A class's transfer gives them with the
// field; the type-tree visitor keeps them in the field's node (ORed with its parent's) and the
// remapping visitor hands them with each reference to its functor. The visitors read 0x1000,
// 0x4000 and 0x8000, the remapping functors 0x2, 0x4, 0x40 and 0x80; the other bits are carried
// for the readers of the type trees. They sit at the bottom so that every layer's transfer (the
// math types' too) names them.
//
// Threads: constants; any thread.
#pragma once

#include "Runtime/Utilities/FlagSet.h"

typedef FlagSet<struct TransferMetaFlagsTag> TransferMetaFlags;

constexpr TransferMetaFlags kNoTransferFlags = TransferMetaFlags();
// Kept from view: reference IDs, names, string contents.
constexpr TransferMetaFlags kMetaFlagHidden = TransferMetaFlags::FromBits(0x1);
// A reference cloning keeps (a behaviour's script).
constexpr TransferMetaFlags kMetaFlagNeverRemapped = TransferMetaFlags::FromBits(0x2);
// A reference cloning clears when its options ask for it.
constexpr TransferMetaFlags kMetaFlagClearedOnClone = TransferMetaFlags::FromBits(0x4);
// Set by the system, not by hand (script class names).
constexpr TransferMetaFlags kMetaFlagReadOnly = TransferMetaFlags::FromBits(0x10);
// A reference that shapes its object: script, hierarchy.
constexpr TransferMetaFlags kMetaFlagStructural = TransferMetaFlags::FromBits(0x20);
// Followed when collecting the objects that belong together.
constexpr TransferMetaFlags kMetaFlagOwnedReference = TransferMetaFlags::FromBits(0x40);
// Cleared when its target is not cloned (a parent).
constexpr TransferMetaFlags kMetaFlagClearedOutsideClone = TransferMetaFlags::FromBits(0x80);
// A bool or byte shown as a switch.
constexpr TransferMetaFlags kMetaFlagToggle = TransferMetaFlags::FromBits(0x100);
// A value set by the user: settings, pose, script fields.
constexpr TransferMetaFlags kMetaFlagSetting = TransferMetaFlags::FromBits(0x800);
// Index -1 under kTypeTreeOmitNoIndex.
constexpr TransferMetaFlags kMetaFlagNoIndex = TransferMetaFlags::FromBits(0x1000);
// A small value struct (a colour, a curve key's vector) shown as one value.
constexpr TransferMetaFlags kMetaFlagInlineValue = TransferMetaFlags::FromBits(0x2000);
// Padding to a multiple of 4 follows this field.
constexpr TransferMetaFlags kMetaFlagAlignAfter = TransferMetaFlags::FromBits(0x4000);
// An aligned child or descendant; not inherited.
constexpr TransferMetaFlags kMetaFlagChildAligns = TransferMetaFlags::FromBits(0x8000);
// A link between a game object, its components and transforms.
constexpr TransferMetaFlags kMetaFlagHierarchyLink = TransferMetaFlags::FromBits(0x10000);
// A list of key and value pairs read as a table (a font's kerning pairs).
constexpr TransferMetaFlags kMetaFlagPairTable = TransferMetaFlags::FromBits(0x40000);

// A game object's components, a component's game object, a transform's children (0x10061).
constexpr TransferMetaFlags kMetaFlagsOwnedLink =
    kMetaFlagHidden | kMetaFlagStructural | kMetaFlagOwnedReference | kMetaFlagHierarchyLink;
// A transform's parent (0x10081).
constexpr TransferMetaFlags kMetaFlagsParentLink =
    kMetaFlagHidden | kMetaFlagClearedOutsideClone | kMetaFlagHierarchyLink;
// A behaviour's script (0x22).
constexpr TransferMetaFlags kMetaFlagsScriptReference = kMetaFlagNeverRemapped | kMetaFlagStructural;
