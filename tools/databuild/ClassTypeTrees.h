// ClassTypeTrees: the type tree and the default field values of every class the data build
// writes or dump reads, looked up by class ID and kept for the rest of the run.
//
// The tree is the one the class's transfer function gives; the defaults are what a new object
// of the class, after Reset, writes. Only classes the factory can make are written: a class
// the player cannot create could not be read back.
//
// Threads: the data-build tool's one thread.
#pragma once

#include "Runtime/Serialize/TypeTree.h"

#include <nlohmann/json.hpp>

#include <map>

class Object;
#include <string>

class ClassTypeTrees
{
public:
    struct Entry
    {
        TypeTree m_Tree;
        nlohmann::ordered_json m_Defaults; // the value of every field in a new object of the class
    };

    // Null, with `error` saying why, for an unknown, abstract or not yet built class.
    const Entry* Find(int classID, std::string& error);
    // A script behaviour of the class "Ns.Class" of the loaded scripts (ScriptAssembly): its
    // fields are those of a fresh instance, its defaults what the constructor leaves. Null, with
    // `error`, when the class is not a usable script.
    const Entry* FindScript(const std::string& fullClassName, std::string& error);

private:
    bool MakeEntry(Object& object, const std::string& what, Entry& entry, std::string& error);

    std::map<int, Entry> m_Entries;
    std::map<std::string, Entry> m_ScriptEntries;
};

// Registers the engine's classes, resolves the manager slots' class IDs and registers the
// built-in tags and layers, as engine start does; once per process, before any lookup.
void RegisterClassesForDataBuild();
