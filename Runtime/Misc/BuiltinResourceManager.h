// BuiltinResourceManager: the table that maps the file names of the engine's own assets
// (default shaders, fonts, primitive meshes, the default GUI skin, a few script classes) to
// their objects in the built-in resources file. Engine modules ask it for an asset by class and
// file name; the object is read from the file on first use.
// Threads: filled once on the main thread when graphics start, before any lookup; lookups read
// it without a lock and dereference objects, so they run on the main thread.
#pragma once

#include <string>
#include <vector>

class Object;

class BuiltinResourceManager
{
public:
    struct Resource
    {
        const char* m_Name; // a constant string of the built-in table
        int m_ClassID;      // -1 when the class is not registered: such a row is never found
        int m_FileID;       // local file ID in the resources file
        int m_InstanceID;   // fixed at registration; the object is read on first use
    };

    // Sets the resource file path, registers every row of the built-in table and sorts the
    // entries by (file name, class ID). Graphics start, once.
    void Initialize();

    // Appends a row: the class ID of `className` (-1 when unknown) and the persistent manager's
    // instance ID for (resource file path, fileID). `name` must outlive the table.
    void RegisterResource(int fileID, const char* name, const char* className);
    // A row of class "Shader"; the display name is not kept.
    void RegisterShader(int fileID, const char* name, const char* shaderDisplayName);
    // Sorts the rows by (file name byte-wise, class ID) for GetResource.
    void SortResources();

    // The object of the row (name, classID): null without a message when there is no such row;
    // null with the error "The resource <name> could not be loaded from the resource file!"
    // when the row's object cannot be loaded or is not of that class.
    Object* GetResource(int classID, const std::string& name);
    // The same without the error, for callers that keep looking and report a failure once.
    Object* FindResource(int classID, const std::string& name);

    void SetResourcePath(const std::string& path) { m_ResourcePath = path; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    const std::vector<Resource>& GetResources() const { return m_Resources; }

private:
    // The row (name, classID), or null.
    const Resource* FindRow(int classID, const std::string& name) const;

    std::string m_ResourcePath;
    std::vector<Resource> m_Resources; // sorted by (name, class ID) once filled
};

// The process-wide table.
BuiltinResourceManager& GetBuiltinResourceManager();
