// The framework's debug assertions as a test can see them: a debug build's jassert writes
// "JUCE Assertion failure in <file>:<line>" to the error output and goes on, so a misuse of the
// framework passes unnoticed unless the output is read.
#pragma once

#include <string>
#include <vector>

namespace glimmerkey::test
{
/** Sends the process's error output to a file of its own while it lives and gives the assertion
    lines written meanwhile; what was written goes on to the real error output at the end. */
class JuceAssertionLog
{
public:
    JuceAssertionLog();
    ~JuceAssertionLog();
    JuceAssertionLog (const JuceAssertionLog&) = delete;
    JuceAssertionLog& operator= (const JuceAssertionLog&) = delete;

    /** The "JUCE Assertion failure" lines written since the log began. */
    std::vector<std::string> assertions() const;

private:
    std::string everything() const;

    int savedError = -1;
    std::string path;
};

/** A fixture's first member: fails the test on every framework assertion written from its
    construction to the end of the fixture's destruction, what its other members do as they go
    included. */
class FailOnJuceAssertions
{
public:
    FailOnJuceAssertions() = default;
    ~FailOnJuceAssertions();
    FailOnJuceAssertions (const FailOnJuceAssertions&) = delete;
    FailOnJuceAssertions& operator= (const FailOnJuceAssertions&) = delete;

private:
    JuceAssertionLog log;
};
} // namespace glimmerkey::test
