// iPhoneSettings: what scripts learn about the device: its generation (from the machine's
// hardware model string), model, name, system name and version, a unique identifier, and whether
// the screen may dim. On Linux the answers come from uname(2), the host name and the machine id;
// a desktop machine is an unknown generation (0). Also the fixed system-information answers.
//
// Threads: main thread only.
#pragma once

#include <string>

class iPhoneSettings
{
public:
    // Computed once per process; an unknown model string prints "UNRECOGNIZED device
    // generation: <string>" that one time.
    static int GetGeneration();
    static std::string GetModel();
    static std::string GetName();
    static std::string GetSystemName();
    static std::string GetSystemVersion();
    static std::string GetUniqueIdentifier();
    static void SetScreenCanDarken(bool canDarken);
    static bool GetScreenCanDarken();

    // The generation of a hardware model string (0 for an unknown one), without printing.
    static int GetGenerationForMachine(const std::string& machine);
    // Tests: forget the cached generation and use `machine` as the model string (empty: the real one).
    static void ResetForTests(const std::string& machine);
};

// System information of the managed API.
int GetProcessorCount();            // 1
const char* GetProcessorType();     // "ARMv7"
int GetSystemMemorySize();          // 90
std::string GetOperatingSystem();   // system name and version, one space between
int GetSystemLanguage();            // 40
