// orvik-databuild: builds the Data folder from the content folder, or dumps a serialized file
// as content JSON.
//   orvik-databuild build <content folder> <Data folder> [--script-cache <folder>]
//                         [--assembly <Name.dll>] [--script <file.cs>]... [managed file...]
//     (each managed file, an assembly or its symbols, is copied into Data/Managed; each --script
//     source outside the content folder is compiled with the scripts build.json lists, into the
//     assembly the last --assembly before it names, Assembly-CSharp.dll before any)
//   orvik-databuild dump <serialized file>
//   orvik-databuild pack <pack description JSON> <output file>
//     (packs Data files into a compressed web stream; see WebStreamPacker.h)
//   orvik-databuild shader [--tokens] [--renderer es1|es2] <shader file>
//     (prints the tokens or the parse tree, then each message as FILE:LINE: error|warning: TEXT;
//     the exit status is 1 when there was an error)
// Errors go to stderr as one line; the exit status is then 1. Objects that dump cannot decode
// whole give a warning line each and do not change the exit status.
#include "External/shaderlang/ShaderDump.h"
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderParser.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/StringUtility.h"
#include "tools/databuild/ContactSheet.h"
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/DataDump.h"
#include "tools/databuild/ScriptAssembly.h"
#include "tools/databuild/WebStreamPacker.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

namespace
{
int Usage()
{
    std::fprintf(
        stderr,
        "usage: orvik-databuild build <content folder> <Data folder> [--script-cache <folder>] [--assembly <Name.dll>] "
        "[--script <file.cs>]... [managed file...]\n"
        "       orvik-databuild dump <serialized file>\n"
        "       orvik-databuild pack <pack description JSON> <output file>\n"
        "       orvik-databuild shader [--tokens] [--renderer es1|es2] <shader file>\n"
        "       orvik-databuild sheet <sheet.png> <page.png>...\n"
        "       orvik-databuild soundsheet <sheet.wav> <offsets.txt> <content file>...\n");
    return 2;
}

int Fail(const std::string& error)
{
    std::fprintf(stderr, "orvik-databuild: error: %s\n", EscapeForOneLine(error).c_str());
    return 1;
}

// Renderer kinds the shader text is parsed for: the ES 1.1 device's and the ES 2.0 device's.
const int kRendererGLES11 = 7;
const int kRendererGLES20 = 8;

int RunShaderCommand(int argc, char** argv)
{
    bool tokens = false;
    int renderer = kRendererGLES20;
    int next = 2;
    for (; next < argc - 1; ++next)
    {
        if (std::strcmp(argv[next], "--tokens") == 0)
            tokens = true;
        else if (std::strcmp(argv[next], "--renderer") == 0 && next + 1 < argc - 1)
        {
            const std::string kind = argv[++next];
            if (kind == "es1")
                renderer = kRendererGLES11;
            else if (kind == "es2")
                renderer = kRendererGLES20;
            else
                return Usage();
        }
        else
            return Usage();
    }
    if (next != argc - 1)
        return Usage();
    const std::string path = argv[next];
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail("cannot read '" + path + "'");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ShaderLang::ShaderErrors errors;
    if (tokens)
        std::fputs(ShaderLang::DumpShaderTokens(text.data(), text.size(), errors).c_str(), stdout);
    else
    {
        ShaderLang::ParserShader* shader = ShaderLang::ParseShaderText(text.data(), text.size(), renderer, errors);
        if (shader != nullptr)
            std::fputs(ShaderLang::DumpParseTree(*shader).c_str(), stdout);
        delete shader;
    }
    std::fputs(ShaderLang::DumpShaderErrors(errors, path).c_str(), stdout);
    return errors.HasErrors() ? 1 : 0;
}

} // namespace

int RunCommand(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0)
    {
        const uint64_t start = GetMonotonicNanoseconds();
        DataBuild build;
        // "--assembly NAME" puts the "--script" sources after it into that assembly.
        std::vector<DataBuild::ScriptAssemblySources> scripts(1, {ScriptAssembly::kDefaultAssemblyName, {}});
        int next = 4;
        while (next < argc && (std::strcmp(argv[next], "--script") == 0 || std::strcmp(argv[next], "--assembly") == 0 ||
                               std::strcmp(argv[next], "--script-cache") == 0))
        {
            if (next + 1 == argc)
                return Usage();
            if (std::strcmp(argv[next], "--script-cache") == 0)
                build.SetScriptCacheFolder(argv[next + 1]);
            else if (std::strcmp(argv[next], "--assembly") == 0)
            {
                if (scripts.back().m_Sources.empty())
                    scripts.pop_back();
                scripts.push_back({argv[next + 1], {}});
            }
            else
                scripts.back().m_Sources.push_back(argv[next + 1]);
            next += 2;
        }
        build.SetExtraScripts(scripts);
        build.SetManagedFiles(std::vector<std::string>(argv + next, argv + argc));
        build.SetPreviousDataFolder(argv[3]);
        std::string error;
        if (!build.Build(argv[2], error) || !build.Write(argv[3], error))
            return Fail(error);
        size_t bytes = 0;
        for (const DataBuild::OutputFile& file : build.GetFiles())
            bytes += file.m_Bytes.size();
        const double milliseconds = static_cast<double>(GetMonotonicNanoseconds() - start) / 1e6;
        std::printf("orvik-databuild: wrote %zu files (%zu bytes) to %s in %.1f ms\n", build.GetFiles().size(), bytes,
                    argv[3], milliseconds);
        std::printf("orvik-databuild: objects by class: %s\n", build.DescribeClassTotals().c_str());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0)
    {
        RegisterClassesForDataBuild();
        ClassTypeTrees trees;
        nlohmann::ordered_json document;
        std::vector<std::string> warnings;
        std::string error;
        if (!DumpSerializedFile(argv[2], trees, document, warnings, error))
            return Fail(error);
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "orvik-databuild: warning: %s\n", EscapeForOneLine(warning).c_str());
        // Strings that are not UTF-8 print with replacement characters rather than failing.
        std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "pack") == 0)
    {
        WebStreamPacker packer;
        std::vector<uint8_t> bytes;
        std::string error;
        if (!packer.ReadDescription(argv[2], error) || !packer.Pack(bytes, error))
            return Fail(error);
        // Written beside the target and renamed over it: a failed run leaves no half stream.
        const std::string temporary = std::string(argv[3]) + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out.flush())
            {
                std::remove(temporary.c_str());
                return Fail(std::string("cannot write '") + argv[3] + "'");
            }
        }
        if (std::rename(temporary.c_str(), argv[3]) != 0)
        {
            std::remove(temporary.c_str());
            return Fail(std::string("cannot write '") + argv[3] + "'");
        }
        std::printf("orvik-databuild: packed %zu bytes into %s\n", bytes.size(), argv[3]);
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "sheet") == 0)
    {
        std::string error;
        if (!ComposeSheet(argv[2], std::vector<std::string>(argv + 3, argv + argc), error))
            return Fail(error);
        std::printf("orvik-databuild: %d pages on %s\n", argc - 3, argv[2]);
        return 0;
    }
    if (argc >= 5 && std::strcmp(argv[1], "soundsheet") == 0)
    {
        std::string error;
        if (!ComposeSoundSheet(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc), error))
            return Fail(error);
        std::printf("orvik-databuild: sounds on %s, offsets in %s\n", argv[2], argv[3]);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "shader") == 0)
        return RunShaderCommand(argc, argv);
    return Usage();
}

int main(int argc, char** argv)
{
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    const int status = RunCommand(argc, argv);
    // The scripts' runtime, if a command started it, ends before the process does.
    ScriptAssembly::StopScripts();
    return status;
}
