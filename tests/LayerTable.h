// What the direction tests share: one table of layers, bottom first, where a node (a folder, or a
// file standing as its own node) may use nodes of its own layer and of the layers below, and the
// walk over the source files they read.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace orvik_tests
{
class LayerTable
{
public:
    explicit LayerTable(std::vector<std::vector<std::string>> layers) : m_Layers(std::move(layers)) {}

    // Index of the node's layer; -1 when the table has no row for it.
    int LayerOf(const std::string& node) const
    {
        for (size_t i = 0; i < m_Layers.size(); ++i)
        {
            if (std::find(m_Layers[i].begin(), m_Layers[i].end(), node) != m_Layers[i].end())
                return static_cast<int>(i);
        }
        return -1;
    }

    // Empty when `from` may use `to`; otherwise why not.
    std::string Check(const std::string& from, const std::string& to) const
    {
        if (from == to)
            return std::string();
        const int fromLayer = LayerOf(from);
        const int toLayer = LayerOf(to);
        if (fromLayer < 0)
            return from + " has no row in the layer table";
        if (toLayer < 0)
            return to + " has no row in the layer table";
        if (toLayer > fromLayer)
            return to + " is above " + from;
        return std::string();
    }

private:
    std::vector<std::vector<std::string>> m_Layers;
};

// Calls `visit(path from the root, text)` for every regular file under root/folder (each folder)
// whose extension is one of `extensions` and that `skip` (given the path from the root) lets pass.
inline void ForEachSourceFile(const std::filesystem::path& root, std::initializer_list<const char*> folders,
                              std::initializer_list<const char*> extensions,
                              const std::function<bool(const std::filesystem::path&)>& skip,
                              const std::function<void(const std::string&, const std::string&)>& visit)
{
    for (const char* folder : folders)
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
        {
            if (!entry.is_regular_file())
                continue;
            const std::string extension = entry.path().extension().string();
            if (std::none_of(extensions.begin(), extensions.end(),
                             [&extension](const char* wanted) { return extension == wanted; }))
                continue;
            const std::filesystem::path relative = entry.path().lexically_relative(root);
            if (skip(relative))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            visit(relative.generic_string(), text.str());
        }
    }
}
} // namespace orvik_tests
