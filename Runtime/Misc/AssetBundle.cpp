// AssetBundle: transfer, lookups and unloading. Main thread.
#include "Runtime/Misc/AssetBundle.h"

#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/OrvikWebStream.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

ORVIK_IMPLEMENT_CLASS(AssetBundle);

template <class TransferFunction> void AssetInfo::Transfer(TransferFunction& transfer)
{
    // "int" in the type tree; the same four bytes as SInt32.
    transfer.Transfer(reinterpret_cast<SerializedInt&>(preloadIndex), "preloadIndex");
    transfer.Transfer(reinterpret_cast<SerializedInt&>(preloadSize), "preloadSize");
    transfer.Transfer(asset, "asset");
}

AssetBundle::AssetBundle(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_WebStream(nullptr), m_Unloading(false)
{
    SetHideFlags(kHideFlags);
}

AssetBundle::~AssetBundle()
{
    if (m_WebStream == nullptr)
        return;
    // A bundle destroyed other than by Unload still has its files open over the stream's blocks,
    // which may go with this reference: the files go first, as Unload(false) lets them go.
    // (Unload does that itself.)
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (!m_Unloading && persistentManager != nullptr && !m_WebStream->GetDecompressor().WritesToDisk())
    {
        for (const CompressedFileStream::Directory::value_type& file : m_WebStream->GetDecompressor().GetDirectory())
        {
            persistentManager->ForgetObjectsOfFile(file.first);
            persistentManager->UnloadStream(file.first);
        }
    }
    m_WebStream->Release();
}

template <class TransferFunction> void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kTypeTreeVersion);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
}
ORVIK_IMPLEMENT_TRANSFER(AssetBundle);

void AssetBundle::Reset()
{
    Super::Reset();
    m_PreloadTable.clear();
    m_Container.clear();
    m_MainAsset = AssetInfo();
}

AssetBundle::Range AssetBundle::GetPathRange(const std::string& name) const
{
    return m_Container.equal_range(ToLowerString(name));
}

void AssetBundle::SetWebStream(OrvikWebStream* stream)
{
    if (stream != nullptr)
        stream->Retain();
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = stream;
}

void AssetBundle::SetFileNames(const std::vector<std::string>& names)
{
    m_FileNames.reset(new std::vector<std::string>(names));
}

void AssetBundle::Unload(bool unloadLoadedObjects)
{
    // Unloading the objects of the bundle's own file deletes the bundle: nothing of `this` is
    // used past that point.
    const int instanceID = GetInstanceID();
    PreloadManager& preloadManager = GetPreloadManager();
    // No background read may run while the files go.
    preloadManager.LockPreloading();

    // Copies: destroying the bundle may drop the stream's last reference, and with it the
    // directory. The reference held here keeps the stream's memory blocks alive until the files
    // reading from them are unloaded.
    std::vector<std::string> names;
    OrvikWebStream* stream = m_WebStream;
    bool found = true;
    if (stream != nullptr && !stream->GetDecompressor().WritesToDisk())
    {
        for (const CompressedFileStream::Directory::value_type& file : stream->GetDecompressor().GetDirectory())
            names.push_back(file.first);
        stream->Retain();
    }
    else if (m_FileNames != nullptr)
    {
        names = *m_FileNames;
        stream = nullptr;
    }
    else
    {
        stream = nullptr;
        found = false;
        ErrorString("Resource file has already been unloaded.");
    }

    if (found)
    {
        m_Unloading = true;
        PersistentManager& persistentManager = GetPersistentManager();
        for (const std::string& name : names)
        {
            if (unloadLoadedObjects)
                UnloadAssetBundle(name);
            else
                persistentManager.ForgetObjectsOfFile(name);
        }
        DestroyObjectByInstanceId(instanceID);
        for (const std::string& name : names)
            persistentManager.UnloadStream(name);
        if (stream != nullptr)
            stream->Release();
    }
    preloadManager.UnlockPreloading();
}
