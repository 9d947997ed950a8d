// DataFolderPaths: where the persistent manager's path names lie on disk, and which files it may
// open. A path maps to the absolute path remapped for it (compared ignoring case), else to the
// path made absolute against the base directory.
//
// Paths read from files stay in the data folder (the base directory, else the working
// directory): an external reference may not climb out with "..", nor name an absolute path
// elsewhere; a file in the data folder may not be a symbolic link out of it. Paths the engine
// remaps, and absolute paths it names outside the data folder, are its own.
//
// Threads: not locked; the persistent manager calls it under its mutex.
#pragma once

#include <string>
#include <utility>
#include <vector>

class DataFolderPaths
{
public:
    // Maps a path to an absolute file path; an empty absolute path removes the mapping.
    void SetRemap(const std::string& path, const std::string& absolutePath);
    // The mapped absolute path, else the path made absolute against the base directory.
    std::string ToAbsolutePath(const std::string& path) const;

    // Whether an external reference read from a file may name `path`.
    static bool IsExternalPathAllowed(const std::string& path);
    // Whether the file at `absolutePath`, opened for `path`, may be read; when refused,
    // `realPath` receives where its symbolic links lead.
    bool IsFileAllowed(const std::string& path, const std::string& absolutePath, std::string& realPath) const;

private:
    // (path, absolute path), sorted by path ignoring case.
    std::vector<std::pair<std::string, std::string>> m_Remaps;
};
