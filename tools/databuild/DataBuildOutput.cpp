// The data build's Data folder on disk: the checks that keep it away from the content and from
// folders the build did not write, and the staged replacement. See DataBuild.h.
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/DataBuildReferences.h"

#include <filesystem>
#include <fstream>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using namespace databuild;

namespace
{
// Only what the build wrote may be replaced or deleted: a folder holding the marker, or an
// empty one, which holds nothing to lose.
bool MayReplace(const fs::path& folder)
{
    // The file itself is judged, not what it links to: symlink_status does not follow links, so a
    // symbolic link in the folder's place is not a directory here and is refused.
    std::error_code code;
    const fs::file_status status = fs::symlink_status(folder, code);
    // A folder that does not exist yet has nothing to lose, which lets the first build and the
    // absent staging siblings pass.
    if (!fs::exists(status))
        return true;
    return fs::is_directory(status) &&
           (fs::is_regular_file(fs::symlink_status(folder / DataBuild::kMarkerName, code)) ||
            fs::is_empty(folder, code));
}
} // namespace

// Fills target with the resolved path that Write stages beside and swaps, then tests it and both
// siblings before anything on disk is touched. A false return leaves the reason in error.
bool DataBuild::CheckOutputFolder(const std::string& outputFolder, fs::path& target, std::string& error) const
{
    std::error_code code;
    const fs::path content = ResolvePath(m_ContentFolder, code);
    // Runs only when the content folder resolved, so the one code tested below covers both calls.
    if (!code)
        target = ResolvePath(outputFolder, code);
    if (code)
    {
        error = "cannot resolve the Data folder " + outputFolder + ": " + code.message();
        return false;
    }
    // The folder and its two staging siblings are each deleted at some point: none of them may
    // hold the content or anything not written by the build.
    fs::path temporary = target, previous = target;
    // += extends the last path component instead of adding one: "out" gives "out.tmp" and
    // "out.old" in the same parent. It relies on ResolvePath dropping a trailing separator, as
    // "out/" would give "out/.tmp" inside the folder.
    temporary += ".tmp";
    previous += ".old";
    for (const fs::path& folder : {target, temporary, previous})
    {
        std::string problem;
        const std::string what = folder == target ? "the Data folder " + folder.string()
                                                  : folder.string() + " (where the build stages the Data folder)";
        // Equality comes first because IsWithin also holds for equal paths, and the message would
        // then say "inside".
        if (folder == content)
            problem = what + " is the content folder";
        else if (IsWithin(folder, content))
            problem = what + " lies inside the content folder " + content.string();
        else if (IsWithin(content, folder))
            problem = what + " contains the content folder " + content.string();
        else if (!MayReplace(folder))
            problem = folder.string() + " exists and was not written by orvik-databuild (it has no \"" + kMarkerName +
                      "\" file); remove it or choose another Data folder";
        if (!problem.empty())
        {
            error = problem;
            return false;
        }
    }
    return true;
}

// Builds the whole folder under the ".tmp" name and touches the existing Data folder only in the
// renames at the end, so a failure while copying or writing leaves the last build as it was.
bool DataBuild::Write(const std::string& outputFolder, std::string& error) const
{
    fs::path target;
    if (!CheckOutputFolder(outputFolder, target, error))
        return false;
    fs::path temporary = target;
    temporary += ".tmp";
    fs::path previous = target;
    previous += ".old";
    std::error_code code;
    fs::remove_all(temporary, code);
    // create_directories returns true only when it made a folder, so a managed folder left behind
    // by a failed removal also stops the build here.
    if (!fs::create_directories(temporary / kManagedFolderName, code))
    {
        error = "cannot create " + temporary.string() + ": " + code.message();
        return false;
    }
    // The marker first: whatever happens next, the folder is known to be the build's.
    std::ofstream marker(temporary / kMarkerName, std::ios::binary | std::ios::trunc);
    marker << "Written by orvik-databuild; the next build replaces this folder.\n";
    // Closing flushes the buffered text, so the test below also sees a write that fails only at
    // that point, such as on a full disk.
    marker.close();
    if (!marker)
    {
        error = "cannot write " + (temporary / kMarkerName).string();
        fs::remove_all(temporary, code);
        return false;
    }
    // CompileScriptAssembly looks for its stamp line in this file on the next build to decide
    // whether the compiled assembly can be reused. Without compiled scripts the stamp is empty and
    // no file is made.
    if (!m_ScriptStamp.empty())
    {
        std::ofstream stamp(temporary / kScriptStampName, std::ios::binary | std::ios::trunc);
        stamp << m_ScriptStamp;
    }
    for (const std::string& managedFile : m_ManagedFiles)
    {
        const fs::path source(managedFile);
        // Only the file name is kept, so all managed files share one folder. copy_file without
        // options fails on an existing destination, which turns two managed files of the same name
        // into an error.
        fs::copy_file(source, temporary / kManagedFolderName / source.filename(), code);
        if (code)
        {
            error = "cannot copy " + managedFile + " into " + kManagedFolderName + ": " + code.message();
            fs::remove_all(temporary, code);
            return false;
        }
    }
    for (const std::string& dataFile : m_DataFiles)
    {
        const std::string name = fs::path(dataFile).filename().string();
        // Data files land at the top of the folder under their bare name, "levels/a.bin" as
        // "a.bin", so that name must not meet the marker, the stamp, the managed folder or an
        // output file. The outputs are written later with trunc and would overwrite the copy.
        bool taken = name == kManagedFolderName || name == kMarkerName || name == kScriptStampName;
        for (const OutputFile& file : m_Files)
            taken = taken || file.m_Name == name;
        if (taken)
        {
            error = "the data file " + dataFile + " would replace the build's own \"" + name + "\"";
            fs::remove_all(temporary, code);
            return false;
        }
        fs::copy_file(fs::path(m_ContentFolder) / dataFile, temporary / name, code);
        if (code)
        {
            error = "cannot copy " + dataFile + " into the Data folder: " + code.message();
            fs::remove_all(temporary, code);
            return false;
        }
    }
    for (const OutputFile& file : m_Files)
    {
        const fs::path path = temporary / file.m_Name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.m_Bytes.data()),
                  static_cast<std::streamsize>(file.m_Bytes.size()));
        out.close();
        if (!out)
        {
            error = "cannot write " + path.string();
            fs::remove_all(temporary, code);
            return false;
        }
    }

    // Swap the folders: the old one moves aside until the new one is in place.
    fs::remove_all(previous, code);
    // On a first build there is nothing to move aside, and nothing to put back if the second
    // rename fails.
    const bool hadPrevious = fs::exists(target, code);
    if (hadPrevious)
    {
        fs::rename(target, previous, code);
        if (code)
        {
            error = "cannot move " + target.string() + " aside: " + code.message();
            fs::remove_all(temporary, code);
            return false;
        }
    }
    fs::rename(temporary, target, code);
    if (code)
    {
        error = "cannot move " + temporary.string() + " to " + target.string() + ": " + code.message();
        // Puts the last build back under its own name. The message is composed before this because
        // the call overwrites code.
        if (hadPrevious)
            fs::rename(previous, target, code);
        fs::remove_all(temporary, code);
        return false;
    }
    // The old folder goes only once the new one has its name. The result is not checked: the new
    // Data folder is already complete, and the next Write removes a leftover before its own swap.
    fs::remove_all(previous, code);
    return true;
}

DataBuild::~DataBuild()
{
    // The overload taking an error code reports a failed removal through it instead of throwing a
    // filesystem_error, which would end the program if it left a destructor.
    std::error_code code;
    // The scratch folder is made by PrepareScripts or LoadScriptsForTrees. PrepareScripts adds
    // assemblies inside it to m_ManagedFiles, so Write has to run while this object is alive.
    if (!m_ScriptFolder.empty())
        fs::remove_all(m_ScriptFolder, code);
}
