#pragma once

#include <fstream>
#include <string>

namespace glimmerkey::testsupport
{
/** A size field of this process's /proc/self/status ("VmRSS", "VmSize", "VmHWM") in megabytes;
    0 when the field is not there. */
inline double processStatusMb (const std::string& field)
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    const std::string key = field + ":";
    while (std::getline (status, line))
        if (line.rfind (key, 0) == 0)
            return std::stod (line.substr (key.size())) / 1024.0;
    return 0.0;
}
} // namespace glimmerkey::testsupport
