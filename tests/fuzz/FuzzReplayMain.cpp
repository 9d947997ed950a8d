// Replays fuzz inputs without libFuzzer: every file named on the command line, and every
// file inside each folder named, goes once through LLVMFuzzerTestOneInput. CTest runs it
// over the committed corpus in the normal and the sanitizer builds. Main thread only.
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    std::set<std::string> inputs;
    for (int i = 1; i < argc; ++i)
    {
        if (IsDirectoryPresent(argv[i]))
        {
            if (!ListDirectory(argv[i], inputs))
                std::fprintf(stderr, "Cannot list %s\n", argv[i]);
        }
        else
        {
            inputs.insert(argv[i]);
        }
    }

    int replayed = 0;
    for (const std::string& input : inputs)
    {
        std::string bytes;
        if (!ReadWholeFile(bytes, input))
        {
            std::fprintf(stderr, "Cannot read %s\n", input.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    std::printf("Replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
