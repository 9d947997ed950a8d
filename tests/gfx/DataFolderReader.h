// DataFolderReader: a data build's Data folder read in process as the player reads it: the base
// directory, a persistent manager with the default resources mapped into the folder, serialized
// object creation and, on request, the built-in resource table over those resources. Close
// destroys every object read and restores what Open replaced. Free of any test framework, so the
// gfx tests and the gfx benchmarks share it.
//
// Threads: main thread.
#pragma once

#include "Runtime/Misc/BuiltinResourceManager.h"

#include <memory>
#include <string>
#include <vector>

class Object;
class PathNamePersistentManager;

class DataFolderReader
{
public:
    DataFolderReader();
    ~DataFolderReader();
    DataFolderReader(const DataFolderReader&) = delete;
    DataFolderReader& operator=(const DataFolderReader&) = delete;

    // Makes the folder the base directory with a persistent manager of its own; one reader may be
    // open at a time in a process.
    void Open(const std::string& folder);
    bool IsOpen() const { return m_Manager != nullptr; }
    // Every object of the file (a name in the folder) whose class is among classIDs, in file
    // order. False with error set when the file or one of the objects cannot be read.
    bool LoadObjects(const char* path, const std::vector<int>& classIDs, std::vector<Object*>& loaded,
                     std::string& error);
    // The built-in resource table over the folder's default resources until Close.
    void UseBuiltinResources();
    // Idempotent.
    void Close();

private:
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    std::string m_PreviousBase;
    bool m_TableSaved = false;
    BuiltinResourceManager m_SavedTable;
};
