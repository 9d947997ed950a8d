// Pure path-name functions: join, split and inspect paths as text. Paths always use "/"
// as separator; nothing here touches the file system. Reentrant; any thread.
#pragma once

#include <string>

// a and b with exactly one "/" between them where both sides are non-empty:
// "a/" + "/b" -> "a/b", "a" + "b" -> "a/b", "" + "b" -> "b", "a" + "" -> "a".
std::string JoinPath(const std::string& a, const std::string& b);

// Extension helpers look only at a "." after the last "/": "dir.x/file" has none,
// "file.tar.gz" has "gz".
std::string StripPathExtension(const std::string& path);
std::string GetPathExtension(const std::string& path);
// path + "." + extension, or path alone for an empty extension.
std::string AppendPathExtension(const std::string& path, const std::string& extension);

// The part after the last "/" (the whole path when there is none).
std::string LastPathComponent(const std::string& path);
// The part before the last "/" (empty when there is none).
std::string ParentPath(const std::string& path);

// True when path lies in folder: path starts with folder (ASCII letters compared in
// lower case) and the match ends at the end of path or at a "/" ("Assets/Foo" is in
// "assets", "AssetsX" is not). An empty folder contains everything.
bool IsPathPrefixIgnoreCase(const std::string& path, const std::string& folder);

// Resolves "." and ".." components and repeated "/" as text, without the file system (symbolic
// links are not followed): "a/./b//../c" -> "a/c", "/x/../y" -> "/y", "a/.." -> "". False when a
// ".." climbs above the start: above "/" for an absolute path, above the folder a relative path
// is resolved against ("../a", "a/../../b").
bool CollapseDotSegments(const std::string& path, std::string& collapsed);

// True when `path` names `folder` or lies below it, both compared as collapsed text with exact
// case; false when either climbs above its start. Both should be absolute, or both relative.
bool IsPathInFolder(const std::string& path, const std::string& folder);

// Replaces every "\" with "/".
void ConvertBackslashes(std::string& path);

// Engine paths are already platform paths here.
std::string ToPlatformPath(const std::string& path);
