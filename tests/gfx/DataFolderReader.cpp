// DataFolderReader: opening, loading and closing.
#include "tests/gfx/DataFolderReader.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>
#include <set>

// Treats a non-null m_Manager as the sign that a folder is open: Open creates it, LoadObjects
// reports an error without it, and Close returns at once when it is null. Open closes any earlier
// folder first, so the base directory it saves is the one from outside the reader.
// UseBuiltinResources belongs between Open and Close, because Close puts the saved table back only
// while a manager exists.
DataFolderReader::DataFolderReader() = default;

DataFolderReader::~DataFolderReader()
{
    Close();
}

void DataFolderReader::Open(const std::string& folder)
{
    Close();
    RegisterEngineClassesForTests();
    m_PreviousBase = GetBaseDirectory();
    SetBaseDirectory(folder);
    m_Manager.reset(new PathNamePersistentManager(0, 2));
    m_Manager->SetPathRemap(kBuiltinResourcesPath, JoinPath(folder, "orvik default resources"));
    InstallSerializedObjectCreation();
}

bool DataFolderReader::LoadObjects(const char* path, const std::vector<int>& classIDs, std::vector<Object*>& loaded,
                                   std::string& error)
{
    SerializedFile* file = m_Manager ? m_Manager->GetSerializedFile(path) : nullptr;
    if (!file)
    {
        error = std::string(path) + " could not be read";
        return false;
    }
    std::vector<int> pathIDs;
    file->GetAllFileIDs(pathIDs, &IsClassRegisteredWithFactory);
    for (int pathID : pathIDs)
    {
        if (std::find(classIDs.begin(), classIDs.end(), file->GetClassID(pathID)) == classIDs.end())
            continue;
        Object* object = m_Manager->LoadObject(m_Manager->GetInstanceIDFromPathAndFileID(path, pathID));
        if (!object)
        {
            // Objects appended before the failure stay in loaded; they still belong to the reader,
            // and Close destroys them.
            error = std::string(path) + ": object " + std::to_string(pathID) + " could not be loaded";
            return false;
        }
        loaded.push_back(object);
    }
    return true;
}

void DataFolderReader::UseBuiltinResources()
{
    // Saved on the first call only; a second call would otherwise save the table that the first
    // one had initialised.
    if (!m_TableSaved)
        m_SavedTable = GetBuiltinResourceManager();
    m_TableSaved = true;
    GetBuiltinResourceManager().Initialize();
}

void DataFolderReader::Close()
{
    if (!m_Manager)
        return;
    // The table goes back before the default resources it was built over are destroyed.
    if (m_TableSaved)
        GetBuiltinResourceManager() = m_SavedTable;
    m_TableSaved = false;
    // Everything read from the folder, its default resources included.
    std::set<int> loaded;
    for (const char* path : {"mainData", "sharedassets0.assets", kBuiltinResourcesPath})
        m_Manager->GetLoadedInstanceIDsAtPath(path, loaded);
    // An ID may no longer resolve once earlier objects are gone, hence the lookup for each.
    for (int instanceID : loaded)
        if (Object* object = LookupObjectByInstanceId(instanceID))
            DestroyObjectLocked(object);
    m_Manager.reset();
    SerializedFile::SetCreateAndTransferObject(nullptr);
    SetBaseDirectory(m_PreviousBase);
}
