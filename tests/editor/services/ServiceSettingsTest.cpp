#include "editor/services/ServiceSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

using namespace glimmerkey::editor;

namespace
{
bool programContains (const std::string& text)
{
    juce::MemoryMappedFile program (juce::File (GK_STANDALONE_BINARY), juce::MemoryMappedFile::readOnly);
    EXPECT_NE (program.getData(), nullptr);
    const std::string_view bytes (static_cast<const char*> (program.getData()), program.getSize());
    return bytes.find (text) != std::string_view::npos;
}
} // namespace

TEST (ServiceSettings, TheBuildsEndpointsAreHttpsAndKeptOutOfTheProgramAsText)
{
    const auto builtIn = ServiceSettings::builtIn();
    for (const auto* endpoint : { &builtIn.updateEndpoint, &builtIn.usageEndpoint, &builtIn.newsEndpoint, &builtIn.releaseNotesEndpoint })
    {
        const auto address = endpoint->reveal();
        SCOPED_TRACE (address);
        EXPECT_TRUE (address.startsWith ("https://"));
        EXPECT_FALSE (programContains (address.toStdString()));
    }
    EXPECT_TRUE (programContains (makerDomains()[0].toStdString())); // the search does find plain text
    EXPECT_EQ (builtIn.runningVersion, "0.9.10.1");

    const auto offline = ServiceSettings::offline();
    EXPECT_TRUE (offline.updateEndpoint.isEmpty() && offline.usageEndpoint.isEmpty() && offline.newsEndpoint.isEmpty()
                 && offline.releaseNotesEndpoint.isEmpty());
}

TEST (ServiceSettings, AScrambledTextGivesBackWhatItWasMadeOf)
{
    for (const auto& text : { juce::String(), juce::String ("http://127.0.0.1:8080/update"), juce::String::fromUTF8 ("https://\xc3\xa9t\xc3\xa9.example/\xe2\x97\x8f") })
        EXPECT_EQ (ScrambledText::of (text).reveal(), text);
    EXPECT_TRUE (ScrambledText::of ({}).isEmpty());
}
