// Type trees: node shape, byte sizes, alignment flags, indices and offsets, as generated from the
// engine classes and the test class with one field of each kind.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/GameCode/BehaviourTestSupport.h"
#include "Runtime/Serialize/TransferTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <gtest/gtest.h>

namespace
{
// A missing path fails the test but still yields a node, so the remaining checks run instead of
// dereferencing null. The fallback is static because a reference to it is returned.
const TypeTree& Child(const TypeTree& tree, const std::string& path)
{
    const TypeTree* node = FindTypeTreeChildByPath(tree, path);
    EXPECT_NE(nullptr, node) << path;
    static TypeTree s_Missing;
    return node ? *node : s_Missing;
}

// Only direct children are listed, in visiting order, so a comparison also pins the order of the
// fields.
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    return names;
}

// A root with the given fields, built by hand.
template <class Visit> TypeTree BuildTree(Visit visit, int options = 0)
{
    TypeTree tree;
    // Without an object pointer no offsets are recorded, so these trees show only shape, sizes,
    // flags and indices.
    TypeTreeTransfer transfer(tree, options, nullptr, 0);
    // The root must be open before the visit, since each field becomes a child of the active node.
    transfer.BeginTransfer("Base", "Test", nullptr, kNoTransferFlags);
    visit(transfer);
    transfer.EndTransfer();
    // Any copy made on return relinks the parent pointers to the new root. m_DirectPtr still holds
    // addresses of the visitor's locals, which are gone by now, so tests must not follow it.
    return tree;
}

TEST(TypeTreeTransferTest, ABoolFollowedByAlignMarksTheFieldAndItsParent)
{
    TypeTree tree = BuildTree(
        [](TypeTreeTransfer& t)
        {
            bool flag = false;
            int32_t value = 0;
            t.Transfer(flag, "m_Flag");
            // Align works backwards: it marks the last field already closed, so it has to come
            // right after the field that needs the padding.
            t.Align();
            t.Transfer(value, "m_Value");
        });
    EXPECT_EQ(kMetaFlagAlignAfter, Child(tree, "m_Flag").m_MetaFlag);
    EXPECT_EQ(1, Child(tree, "m_Flag").m_ByteSize);
    // The root already has kMetaFlagChildAligns when this field is opened, yet the field must not
    // inherit it.
    EXPECT_EQ(0u, Child(tree, "m_Value").m_MetaFlag.GetBits());
    EXPECT_EQ(kMetaFlagChildAligns, tree.m_MetaFlag);
    // 1 byte for the bool plus 4 for the int; the three padding bytes are expressed by the flag
    // and not counted.
    EXPECT_EQ(5, tree.m_ByteSize); // the sum of the fixed children
    EXPECT_EQ((std::vector<std::string>{"m_Flag:bool", "m_Value:SInt32"}), ChildNames(tree));
}

TEST(TypeTreeTransferTest, AStringOrVectorMakesEveryEnclosingNodeVariableSized)
{
    TypeTree tree = BuildTree(
        [](TypeTreeTransfer& t)
        {
            int32_t value = 0;
            std::string text;
            t.Transfer(value, "m_Value");
            t.Transfer(text, "m_Text");
        });
    // The int had brought the root to 4 bytes; the string's -1 then overrides that for good.
    EXPECT_EQ(-1, tree.m_ByteSize);
    const TypeTree& text = Child(tree, "m_Text");
    EXPECT_EQ(-1, text.m_ByteSize);
    // The string aligns itself: its array is marked, and the flag reaches the root.
    EXPECT_EQ(kMetaFlagChildAligns, text.m_MetaFlag & kMetaFlagChildAligns);
    EXPECT_EQ(kMetaFlagChildAligns, tree.m_MetaFlag & kMetaFlagChildAligns);
    const TypeTree& array = Child(tree, "m_Text.Array");
    EXPECT_TRUE(array.m_IsArray);
    // The align mark sits on the inner array, not on the string node, which only learns that
    // something below it aligns.
    EXPECT_EQ(1u | kMetaFlagAlignAfter.GetBits(), array.m_MetaFlag.GetBits());
    EXPECT_EQ((std::vector<std::string>{"size:SInt32", "data:char"}), ChildNames(array));
}

TEST(TypeTreeTransferTest, ChildrenInheritMetaFlagsAndNoIndexFieldsAreOmittedOnRequest)
{
    auto visit = [](TypeTreeTransfer& t)
    {
        // The vector is empty, but its tree still gets a data node, because one default element is
        // visited whatever the container holds.
        std::vector<int32_t> values;
        int32_t hidden = 0;
        t.Transfer(values, "m_Values", kMetaFlagOwnedReference);
        t.Transfer(hidden, "m_Hidden", kMetaFlagNoIndex);
    };
    TypeTree plain = BuildTree(visit);
    // The flag given to the field passes through the array node to the element, which is how
    // references inside a list get their field's flags.
    EXPECT_EQ(0x40u, Child(plain, "m_Values.Array.data").m_MetaFlag.GetBits());
    EXPECT_EQ(5, Child(plain, "m_Hidden").m_Index); // Base, m_Values, Array, size, data, m_Hidden
    TypeTree omitted = BuildTree(visit, kTypeTreeOmitNoIndex);
    // The node itself stays in the tree; only its number is dropped.
    EXPECT_EQ(-1, Child(omitted, "m_Hidden").m_Index);
    EXPECT_EQ(0, omitted.m_Index);
}

TEST(TypeTreeTransferTest, EveryFieldKindHasItsNodeShape)
{
    TransferTestObject* object = TransferTestObject::Make();
    TypeTree tree;
    GenerateTypeTree(*object, tree, 0);
    EXPECT_EQ("Base", tree.m_Name);
    EXPECT_EQ("TransferTestObject", tree.m_Type);
    // The root's storage is the object itself, so its offset is 0 and the offsets of the fields
    // are measured from there.
    EXPECT_EQ(0, tree.m_ByteOffset);
    EXPECT_EQ(1u, Child(tree, "m_Name").m_MetaFlag.GetBits() & 1u);
    EXPECT_EQ("string", Child(tree, "m_Name").m_Type);
    // The expected offset is computed from the addresses, so the test does not depend on how the
    // class is laid out in memory.
    EXPECT_EQ(static_cast<int>(reinterpret_cast<uint8_t*>(&object->m_Text) - reinterpret_cast<uint8_t*>(object)),
              Child(tree, "m_Text").m_ByteOffset);
    EXPECT_EQ(-1, Child(tree, "m_Ints.Array.data").m_ByteOffset); // an element outside the object

    struct Shape
    {
        const char* m_Path;
        const char* m_Type;
        std::vector<std::string> m_Children;
    };
    std::vector<std::string> matrixFields;
    // The field names come from the shared table, so the expected list follows the names and order
    // kept there.
    for (const char* name : kMatrixFieldNames)
        matrixFields.push_back(std::string(name) + ":float");
    // Each row gives a path, the node's type and its direct children. Two colour fields share the
    // type name ColorRGBA and differ only in their children, so the type alone does not tell the
    // layout.
    const Shape shapes[] = {
        {"m_Vector2", "Vector2f", {"x:float", "y:float"}},
        {"m_Vector3", "Vector3f", {"x:float", "y:float", "z:float"}},
        {"m_Rotation", "Quaternionf", {"x:float", "y:float", "z:float", "w:float"}},
        {"m_Rect", "Rectf", {"x:float", "y:float", "width:float", "height:float"}},
        {"m_Color", "ColorRGBA", {"r:float", "g:float", "b:float", "a:float"}},
        {"m_Color32", "ColorRGBA", {"rgba:UInt32"}},
        {"m_Matrix", "Matrix4x4f", matrixFields},
        {"m_Mask", "BitField", {"m_Bits:UInt32"}},
        {"m_Target", "PPtr<Object>", {"m_FileID:SInt32", "m_PathID:SInt32"}},
        {"m_Map", "map", {"Array:Array"}},
        {"m_Map.Array", "Array", {"size:SInt32", "data:pair"}},
        {"m_Map.Array.data", "pair", {"first:string", "second:SInt32"}},
        {"m_Blob", "TypelessData", {"size:SInt32", "data:UInt8"}},
    };
    for (const Shape& shape : shapes)
    {
        const TypeTree& node = Child(tree, shape.m_Path);
        EXPECT_EQ(shape.m_Type, node.m_Type) << shape.m_Path;
        EXPECT_EQ(shape.m_Children, ChildNames(node)) << shape.m_Path;
    }
    // Sixteen floats of 4 bytes each.
    EXPECT_EQ(64, Child(tree, "m_Matrix").m_ByteSize);
    EXPECT_EQ(1u, Child(tree, "m_Target.m_PathID").m_MetaFlag.GetBits());
    // The typeless field is the array node itself; unlike a vector or map it has no inner Array
    // node.
    EXPECT_TRUE(Child(tree, "m_Blob").m_IsArray);
    EXPECT_EQ(-1, Child(tree, "m_Blob").m_ByteSize);
    EXPECT_EQ(kMetaFlagAlignAfter, Child(tree, "m_Blob").m_MetaFlag & kMetaFlagAlignAfter);
    EXPECT_EQ(kMetaFlagAlignAfter, Child(tree, "m_Bytes.Array").m_MetaFlag & kMetaFlagAlignAfter);
    // A vector of 4-byte elements ends on a multiple of four by itself, so only the byte vector
    // above it asks for padding.
    EXPECT_EQ(0u, Child(tree, "m_Ints.Array").m_MetaFlag.GetBits() & kMetaFlagAlignAfter.GetBits());
    DestroyEngineObject(object);
}

TEST(TypeTreeTransferTest, FieldsAreFoundByDottedPath)
{
    TransferTestObject* object = TransferTestObject::Make();
    TypeTree tree;
    GenerateTypeTree(*object, tree, 0);
    const TypeTree* x = FindTypeTreeChildByPath(tree, "m_Vector3.x");
    ASSERT_NE(nullptr, x);
    EXPECT_EQ("x", x->m_Name);
    // The parent pointer leads back to the node that the path passed through.
    EXPECT_EQ("m_Vector3", x->m_Father->m_Name);
    // A missing name yields null both at the start of the path and, in the next check, at its end.
    EXPECT_EQ(nullptr, FindTypeTreeChildByPath(tree, "m_Unknown.x"));
    EXPECT_EQ(nullptr, FindTypeTreeChildByPath(tree, "m_Vector3.xx"));
    // A prefix of existing names such as m_Vector2 is no match; names are compared whole.
    EXPECT_EQ(nullptr, FindTypeTreeChildByPath(tree, "m_Vector"));
    DestroyEngineObject(object);
}

TEST(TypeTreeTransferTest, EngineClassesHaveTheirSerializedLayout)
{
    RegisterEngineClassesForTests();
    TestBehaviour::Register();
    struct Layout
    {
        int m_ClassID;
        int m_Version;
        std::vector<std::string> m_Fields;
    };
    // The fields are given in serialized order, so moving, renaming or retyping one fails here.
    // The last row is a class with no fields at all.
    const Layout layouts[] = {
        {kClassIDGameObject,
         3,
         {"m_Component:vector", "m_Layer:UInt32", "m_Name:string", "m_Tag:UInt16", "m_IsActive:UInt8"}},
        {kClassIDComponent, 1, {"m_GameObject:PPtr<GameObject>"}},
        {TestBehaviour::kClassID, 1, {"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8"}},
        {kClassIDEditorExtension, 1, {}},
    };
    for (const Layout& layout : layouts)
    {
        Object* object = CreateObjectFromClassId(layout.m_ClassID, 0, nullptr, kCreateObjectDefault);
        ASSERT_NE(nullptr, object);
        TypeTree tree;
        GenerateTypeTree(*object, tree, 0);
        EXPECT_EQ(object->GetClassName(), tree.m_Type);
        EXPECT_EQ(layout.m_Version, tree.m_Version) << tree.m_Type;
        EXPECT_EQ(layout.m_Fields, ChildNames(tree)) << tree.m_Type;
        if (layout.m_ClassID == kClassIDGameObject)
        {
            // The component list and a component's link back, checked further down, carry the same
            // flags, owned bit included.
            EXPECT_EQ(0x10061u, Child(tree, "m_Component").m_MetaFlag.GetBits());
            EXPECT_EQ("PPtr<Component>", Child(tree, "m_Component.Array.data.second").m_Type);
            EXPECT_EQ("SInt32", Child(tree, "m_Component.Array.data.first").m_Type);
            EXPECT_EQ(1u, Child(tree, "m_IsActive").m_MetaFlag.GetBits());
            EXPECT_EQ(0u, Child(tree, "m_IsActive").m_MetaFlag.GetBits() &
                              kMetaFlagAlignAfter.GetBits()); // no padding after it
        }
        if (layout.m_ClassID == TestBehaviour::kClassID)
        {
            EXPECT_EQ(0x10061u, Child(tree, "m_GameObject").m_MetaFlag.GetBits());
            EXPECT_EQ(0x101u | kMetaFlagAlignAfter.GetBits(), Child(tree, "m_Enabled").m_MetaFlag.GetBits());
            EXPECT_EQ(kMetaFlagChildAligns, tree.m_MetaFlag);
            // 8 bytes of reference plus 1 for the flag. The written object takes 12, because the
            // tree's sizes leave out the padding.
            EXPECT_EQ(9, tree.m_ByteSize);
        }
        DestroyEngineObject(object);
    }
}

TEST(TypeTreeTransferTest, TheTagManagerListsTagsAndThirtyTwoLayerNames)
{
    RegisterEngineClassesForTests();
    RegisterDefaultTagsAndLayers();
    Object* manager = CreateObjectFromClassId(kClassIDTagManager, 0, nullptr, kCreateObjectDefault);
    TypeTree tree;
    GenerateTypeTree(*manager, tree, 0);
    // One tags field plus 32 layer names. The count is asserted first, so the test stops here if
    // the table has another size.
    ASSERT_EQ(33u, tree.m_Children.size());
    EXPECT_EQ(0x800u | kMetaFlagChildAligns.GetBits(), Child(tree, "tags").m_MetaFlag.GetBits()); // its strings align
    EXPECT_EQ("vector", Child(tree, "tags").m_Type);
    // Layers up to 7 have built-in names and carry the extra 0x10 bit; from layer 8 on the field
    // name changes and that bit is absent.
    EXPECT_EQ(0x810u | kMetaFlagChildAligns.GetBits(), Child(tree, "Builtin Layer 7").m_MetaFlag.GetBits());
    EXPECT_EQ(0x800u | kMetaFlagChildAligns.GetBits(), Child(tree, "User Layer 8").m_MetaFlag.GetBits());
    EXPECT_EQ("string", Child(tree, "User Layer 31").m_Type);
    DestroyEngineObject(manager);
}
} // namespace
