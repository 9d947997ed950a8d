// What the same-run comparisons share: pinning the process to the processors a comparison names, the
// median of per-round figures, and the folder of the running benchmark (its Data folders and
// helper programs sit beside it).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sched.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench
{
// "2,3" pins to processors 2 and 3; an empty item, a non-number or an unknown processor fails.
inline bool PinTo(const std::string& list)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::stringstream stream(list);
    std::string item;
    while (std::getline(stream, item, ','))
    {
        char* end = nullptr;
        const long cpu = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || cpu < 0 || cpu >= CPU_SETSIZE)
            return false;
        CPU_SET(int(cpu), &set);
    }
    return sched_setaffinity(0, sizeof(set), &set) == 0;
}

// 0 for no values.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0)
        return 0.0;
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

inline std::string OwnFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return ".";
    const std::string self(path, size_t(length));
    return self.substr(0, self.find_last_of('/'));
}
} // namespace bench
