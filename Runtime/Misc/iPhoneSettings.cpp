// iPhoneSettings: device answers from the kernel and the host.
#include "Runtime/Misc/iPhoneSettings.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <fstream>
#include <string.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{
// Answers device questions from one process-wide cache, filled on demand from uname, the host name
// and the machine id file. Text answers go through a helper that keeps the first non-empty result,
// while the generation has its own computed flag. A machine override, set by the test reset, takes
// the place of the kernel's model string for both the model and the generation. The remaining
// system-information functions return constants, apart from the operating-system line, which joins
// two cached answers.
struct DeviceCache
{
    bool m_GenerationComputed = false;
    int m_Generation = 0;
    std::string m_MachineOverride;
    std::string m_UniqueIdentifier, m_Name, m_Model, m_SystemName, m_SystemVersion;
    bool m_ScreenCanDarken = true;
};

DeviceCache s_Device;

std::string ReadMachine()
{
    if (!s_Device.m_MachineOverride.empty())
        return s_Device.m_MachineOverride;
    struct utsname name;
    return uname(&name) == 0 ? name.machine : "";
}

// Fills `cached` from `ask` while it is empty; an empty answer is asked again next time.
template <typename Ask> const std::string& Cached(std::string& cached, Ask ask)
{
    // The reference returned is to the cache field itself; the public getters copy it into their
    // result.
    if (cached.empty())
        cached = ask();
    return cached;
}

} // namespace

int iPhoneSettings::GetGenerationForMachine(const std::string& machine)
{
    static const struct
    {
        const char* m_Machine;
        int m_Generation;
    } kGenerations[] = {
        {"iPhone1,1", 1}, {"iPhone1,2", 2}, {"iPhone2,1", 3}, {"iPhone3,1", 8}, {"iPod1,1", 4},
        {"iPod2,1", 5},   {"iPod3,1", 6},   {"iPod4,1", 9},   {"iPad1,1", 7},
    };
    // The whole string must match, case included: "iPhone3,1" gives 8, while "iPhone3,2" runs off
    // the table and gives 0.
    for (const auto& entry : kGenerations)
    {
        if (machine == entry.m_Machine)
            return entry.m_Generation;
    }
    return 0;
}

int iPhoneSettings::GetGeneration()
{
    // A separate flag is needed because 0 is also the answer for an unknown machine; testing the
    // number instead would repeat the lookup and the message on each call.
    if (!s_Device.m_GenerationComputed)
    {
        const std::string machine = ReadMachine();
        s_Device.m_Generation = GetGenerationForMachine(machine);
        if (s_Device.m_Generation == 0)
            ConsolePrintf("UNRECOGNIZED device generation: %s\n", machine.c_str());
        s_Device.m_GenerationComputed = true;
    }
    return s_Device.m_Generation;
}

std::string iPhoneSettings::GetModel()
{
    return Cached(s_Device.m_Model, [] { return ReadMachine(); });
}

std::string iPhoneSettings::GetName()
{
    return Cached(s_Device.m_Name, [] {
        // The buffer is zeroed and its last byte withheld from the call, so the text stays
        // terminated even if a long name is cut.
        char host[256] = {};
        return gethostname(host, sizeof(host) - 1) == 0 ? std::string(host) : std::string();
    });
}

std::string iPhoneSettings::GetSystemName()
{
    return Cached(s_Device.m_SystemName, [] {
        struct utsname name;
        return uname(&name) == 0 ? std::string(name.sysname) : std::string();
    });
}

std::string iPhoneSettings::GetSystemVersion()
{
    return Cached(s_Device.m_SystemVersion, [] {
        struct utsname name;
        return uname(&name) == 0 ? std::string(name.release) : std::string();
    });
}

std::string iPhoneSettings::GetUniqueIdentifier()
{
    return Cached(s_Device.m_UniqueIdentifier, [] {
        // If the file cannot be opened, the line read leaves the id empty, and the next call tries
        // again.
        std::ifstream file("/etc/machine-id");
        std::string id;
        std::getline(file, id);
        return id;
    });
}

void iPhoneSettings::SetScreenCanDarken(bool canDarken)
{
    s_Device.m_ScreenCanDarken = canDarken;
}

bool iPhoneSettings::GetScreenCanDarken()
{
    return s_Device.m_ScreenCanDarken;
}

void iPhoneSettings::ResetForTests(const std::string& machine)
{
    // Clears every cached answer and sets the screen flag back to true. The override must be
    // stored afterwards, or this assignment would wipe it.
    s_Device = DeviceCache();
    s_Device.m_MachineOverride = machine;
}

int GetProcessorCount()
{
    return 1;
}

const char* GetProcessorType()
{
    return "ARMv7";
}

int GetSystemMemorySize()
{
    return 90;
}

std::string GetOperatingSystem()
{
    char text[512];
    // Output beyond 511 characters is cut. The temporary strings behind both c_str calls live
    // until the call returns.
    std::snprintf(text, sizeof(text), "%s %s", iPhoneSettings::GetSystemName().c_str(),
                  iPhoneSettings::GetSystemVersion().c_str());
    return text;
}

int GetSystemLanguage()
{
    return 40;
}
