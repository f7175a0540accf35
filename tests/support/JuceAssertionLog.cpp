/*
 * Swaps the process's stderr descriptor for a temporary file and reads that file back by path, so
 * both std::cerr and C stdio output are caught. The destructor puts the saved descriptor back and
 * replays the text.
 */
#include "support/JuceAssertionLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace glimmerkey::test
{
JuceAssertionLog::JuceAssertionLog()
{
    const char* folder = std::getenv ("TMPDIR");
    std::string pattern = std::string (folder != nullptr && *folder != 0 ? folder : "/tmp") + "/gk-assertions-XXXXXX";
    const int file = mkstemp (pattern.data());
    // savedError stays -1 here, which tells the destructor that there is nothing to restore.
    if (file < 0)
        return;
    path = pattern;
    // Text buffered earlier must leave before the switch, or it would land in the file.
    std::cerr.flush();
    std::fflush (stderr);
    savedError = dup (STDERR_FILENO);
    dup2 (file, STDERR_FILENO);
    close (file);
}

JuceAssertionLog::~JuceAssertionLog()
{
    if (savedError < 0)
        return;
    // Read before restoring: everything() flushes first, so pending text still reaches the file.
    const auto written = everything();
    dup2 (savedError, STDERR_FILENO);
    close (savedError);
    std::cerr << written;
    std::cerr.flush();
    std::remove (path.c_str());
}

std::string JuceAssertionLog::everything() const
{
    std::cerr.flush();
    std::fflush (stderr);
    std::ifstream in (path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> JuceAssertionLog::assertions() const
{
    std::vector<std::string> found;
    std::istringstream lines (everything());
    for (std::string line; std::getline (lines, line);)
        if (line.find ("JUCE Assertion failure") != std::string::npos)
            found.push_back (line);
    return found;
}

FailOnJuceAssertions::~FailOnJuceAssertions()
{
    for (const auto& assertion : log.assertions())
        ADD_FAILURE() << assertion;
}
} // namespace glimmerkey::test
