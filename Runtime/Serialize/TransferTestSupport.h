// Test support for the transfer visitors: a test-only asset class with one field of every kind
// the visitors encode, and a persistent-manager stand-in that converts references through a
// table of (instance ID, path ID) pairs. Test and benchmark binaries only; main thread.
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <map>
#include <string>
#include <vector>

// Gives the transfer tests an object to send through every visitor and a loader that translates
// its references. One Transfer template serves all four visitors, so writing, reading, type tree
// and remapping go through the fields in the same order. Fill supplies recognisable values, and
// AfterLoad records that it was called. MappingLoader stands on the other side: its two maps turn
// instance IDs into path IDs during writing and back during reading, and tests fill them with Map
// beforehand.
class TransferTestObject : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int kClassID = 194;
    static void Register() { RegisterTestClass<TransferTestObject>("TransferTestObject"); }
    static TransferTestObject* Make()
    {
        // Registers first, so Make works without a fixture. Each call registers again, so
        // RegisterTestClass has to accept repeats.
        Register();
        return static_cast<TransferTestObject*>(CreateObjectFromClassId(kClassID, 0, nullptr, kCreateObjectDefault));
    }
    // Writers and GenerateTypeTree ask the object for this ID, so it has to match the one it was
    // registered under.
    int GetInstanceClassID() const override { return kClassID; }

    bool m_Flag = false;
    int16_t m_Short = 0;
    int32_t m_Int = 0;
    uint32_t m_UInt = 0;
    float m_Float = 0.0f;
    double m_Double = 0.0;
    std::string m_Text;
    std::vector<int32_t> m_Ints;
    std::vector<uint8_t> m_Bytes;
    std::vector<std::string> m_Strings;
    std::map<std::string, int32_t> m_Map;
    Vector2f m_Vector2 = Vector2f(0, 0);
    Vector3f m_Vector3 = Vector3f(0, 0, 0);
    Quaternionf m_Rotation = Quaternionf::identity();
    Rectf m_Rect;
    ColorRGBAf m_Color = ColorRGBAf(0, 0, 0, 0);
    ColorRGBA32 m_Color32 = ColorRGBA32(0, 0, 0, 0);
    Matrix4x4f m_Matrix = {};
    BitField m_Mask;
    PPtr<Object> m_Target;             // not owned
    std::vector<PPtr<Object>> m_Owned; // owned: kMetaFlagOwnedReference
    std::vector<uint8_t> m_Blob;       // typeless data

    // Defined in the class: this header is included by several test files.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Only the type tree needs a root node around the fields; the other three visitors run
    // Transfer directly.
    void TransferTypeTree(TypeTreeTransfer& transfer) override { TransferObjectTypeTree(*this, transfer); }
    void TransferBinaryWrite(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void TransferBinaryRead(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void TransferPPtrRemap(PPtrRemapTransfer& transfer) override { Transfer(transfer); }

    TransferTestObject(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode) {}
    void AfterLoad(AfterLoadMode mode) override { m_AfterLoadMode = static_cast<int>(mode.GetBits()); }

    // Every field set to something other than its default.
    void Fill(int seed)
    {
        SetName(("object " + std::to_string(seed)).c_str());
        m_Flag = true;
        // The seed makes two filled objects differ: seed 2 gives -5 here, -123454 for m_Int, 3.5
        // for m_Float and 2 as the last of m_Ints.
        m_Short = static_cast<int16_t>(-3 - seed);
        m_Int = -123456 + seed;
        // The top bit is set and all four bytes differ, so a sign mix-up or a wrong byte order
        // shows.
        m_UInt = 0xDEADBEEFu;
        m_Float = 1.5f + seed;
        m_Double = -2.25;
        m_Text = "hello";
        m_Ints = {1, -2, 3, seed};
        m_Bytes = {1, 2, 3, 4, 5};
        // Lengths 0, 1 and 4 cover the empty string and sizes that are and are not multiples of
        // four; m_Bytes with five and m_Blob with three add odd sizes.
        m_Strings = {"", "a", "abcd"};
        m_Map = {{"one", 1}, {"two", 2}};
        m_Vector2 = Vector2f(1, 2);
        m_Vector3 = Vector3f(3, 4, 5);
        // Unit length, as a rotation should be: four times 0.25 is 1.
        m_Rotation = Quaternionf(0.5f, 0.5f, 0.5f, 0.5f);
        m_Rect = Rectf(1, 2, 3, 4);
        m_Color = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
        m_Color32 = ColorRGBA32(10, 20, 30, 40);
        // All sixteen elements differ (2, 5, 8 up to 47 for seed 2), so a transposed or shifted
        // matrix is noticed.
        for (int i = 0; i < 16; ++i)
            m_Matrix[i] = static_cast<float>(i * 3 + seed);
        m_Mask = BitField(0x80000001u);
        // m_Target and m_Owned stay as they were; a test that needs references assigns them
        // itself.
        m_Blob = {9, 8, 7};
    }

    // -1 until AfterLoad is called, then the bits of the mode it was given.
    int m_AfterLoadMode = -1;

protected:
    // Protected, so the object can't live on the stack or be deleted directly; tests release it
    // through DestroyEngineObject.
    ~TransferTestObject() override {}
};

// The order of these calls is the byte layout. A field added, moved or removed here changes the
// stream for writer and reader alike, and bytes stored earlier no longer match.
template <class TransferFunction> inline void TransferTestObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flag, "m_Flag");
    // The bool takes one byte and the short below two, so the stream is realigned after each
    // before the next field.
    transfer.Align();
    transfer.Transfer(m_Short, "m_Short");
    transfer.Align();
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_UInt, "m_UInt");
    transfer.Transfer(m_Float, "m_Float");
    transfer.Transfer(m_Double, "m_Double");
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_Ints, "m_Ints");
    transfer.Transfer(m_Bytes, "m_Bytes");
    transfer.Transfer(m_Strings, "m_Strings");
    transfer.Transfer(m_Map, "m_Map");
    transfer.Transfer(m_Vector2, "m_Vector2");
    transfer.Transfer(m_Vector3, "m_Vector3");
    transfer.Transfer(m_Rotation, "m_Rotation");
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_Color32, "m_Color32");
    transfer.Transfer(m_Matrix, "m_Matrix");
    transfer.Transfer(m_Mask, "m_Mask");
    transfer.Transfer(m_Target, "m_Target");
    // The flag is what IDCollectorFunctor looks for: it follows these references and passes over
    // m_Target.
    transfer.Transfer(m_Owned, "m_Owned", kMetaFlagOwnedReference);
    // Holds the blob's length when writing; when reading, the header call replaces it with the
    // stored length.
    int32_t size = static_cast<int32_t>(m_Blob.size());
    transfer.TransferTypelessDataHeader(size, "m_Blob");
    // Has to happen between header and data: resizing may move the storage, and data() is taken
    // only afterwards.
    if (TransferFunction::IsReading())
        m_Blob.resize(static_cast<size_t>(size));
    transfer.TransferTypelessData(size, m_Blob.data(), "m_Blob");
}

// References of the file being read or written: instance ID <-> path ID through a table; IDs
// not in the table convert to {0, 0} and path IDs not in it to 0.
class MappingLoader : public RecordingLoader
{
public:
    void Map(int instanceID, int pathID)
    {
        // Each direction keeps its latest entry and nothing is erased: after Map(10, 1) and
        // Map(2002, 1), path 1 gives 2002, while 10 and 2002 both give path 1.
        m_PathByID[instanceID] = pathID;
        m_IDByPath[pathID] = instanceID;
    }
    int FileAndPathIdToInstanceId(const LocalSerializedObjectIdentifier& identifier) override
    {
        std::map<int, int>::const_iterator found = m_IDByPath.find(identifier.localIdentifierInFile);
        return identifier.localSerializedFileIndex == 0 && found != m_IDByPath.end() ? found->second : 0;
    }
    LocalSerializedObjectIdentifier InstanceIdToFileAndPathId(int instanceID) override
    {
        LocalSerializedObjectIdentifier identifier;
        std::map<int, int>::const_iterator found = m_PathByID.find(instanceID);
        // Only the path ID is filled in; the file index keeps its default 0, the one index the
        // reverse lookup accepts.
        if (found != m_PathByID.end())
            identifier.localIdentifierInFile = found->second;
        return identifier;
    }

    std::map<int, int> m_PathByID;
    std::map<int, int> m_IDByPath;
};
