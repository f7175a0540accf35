#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** The host applications whose advice differs. */
enum class HostKind
{
    other,
    flStudio,
    garageBand,
    logic,
    abletonLive,
    reaper,
    bitwig,
    cubase,
    vstBridge,
    nuendo,
    studioOne
};

/** Classifies a host by the path of its executable (what the framework's host detection looks
    at, with REAPER found by its name on Linux too). */
HostKind classifyHost (const juce::String& hostExecutablePath);

/** The running host, classified once per process. */
HostKind currentHost();
} // namespace glimmerkey::platform
