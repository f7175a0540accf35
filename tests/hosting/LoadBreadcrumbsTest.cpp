#include "HostingSandbox.h"

#include "hosting/HostedWindowHooks.h"

#include <regex>

using namespace glimmerkey;
using hosting::LoadBreadcrumbs;

TEST (LoadBreadcrumbs, TimeStampedLinesWithCrLfEnds)
{
    test::HostingSandbox sandbox;
    hosting::appendLoadBreadcrumb ("[0] step\nsecond line\r\nthird");
    hosting::HostedWindowHooks::hostBreadcrumb ("detached");
    const auto text = sandbox.breadcrumbs().toStdString();
    const std::regex expected ("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  \\[0\\] step\r\nsecond line\r\nthird\r\n"
                               "\\d\\d:\\d\\d:\\d\\d  \\[host\\] detached\r\n");
    EXPECT_TRUE (std::regex_match (text, expected)) << text;
}

TEST (LoadBreadcrumbs, OnlyTheLoadWritersFirstLineRotatesALogPastTwoMegabytes)
{
    test::HostingSandbox sandbox;
    const auto log = LoadBreadcrumbs::logFile();
    const juce::String big (std::string ((size_t) LoadBreadcrumbs::rotationSize + 1, 'x'));

    // Another writer first: never rotates.
    log.replaceWithText (big);
    LoadBreadcrumbs::appendTimed ("  [scan] found");
    EXPECT_GT (log.getSize(), LoadBreadcrumbs::rotationSize);

    hosting::appendLoadBreadcrumb ("first");
    auto lines = juce::StringArray::fromLines (log.loadFileAsString());
    EXPECT_EQ (lines[0], "(rotated - older breadcrumbs discarded)");
    EXPECT_TRUE (lines[1].endsWith ("  first"));

    // Later lines of the same process append, however large the log grows again.
    log.appendText (big);
    hosting::appendLoadBreadcrumb ("second");
    EXPECT_GT (log.getSize(), LoadBreadcrumbs::rotationSize);
    EXPECT_TRUE (log.loadFileAsString().trimEnd().endsWith ("  second"));
}
