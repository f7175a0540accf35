/*
 * Guesses the host from the file name of its path by testing name patterns in order, the first
 * match winning; currentHost() does this once per process and keeps the answer.
 */
#include "platform/HostApplication.h"

namespace glimmerkey::platform
{
HostKind classifyHost (const juce::String& path)
{
    const auto name = juce::File::createFileWithoutCheckingPath (path).getFileName();
    const auto lower = name.toLowerCase();
    // "FL" must begin the file name in capitals, while "ilbridge." may stand anywhere in the path
    // in any case.
    if (name.startsWith ("FL") || path.containsIgnoreCase ("ilbridge."))
        return HostKind::flStudio;
    if (name.containsIgnoreCase ("GarageBand"))
        return HostKind::garageBand;
    if (name.startsWith ("Logic"))
        return HostKind::logic;
    // The space after "Live" keeps out longer words, so "Live 11" matches and "Lively" does not.
    if (name.startsWith ("Live ") || name.startsWith ("Ableton Live") || name == "Live")
        return HostKind::abletonLive;
    if (lower.contains ("reaper"))
        return HostKind::reaper;
    if (name.startsWith ("Bitwig"))
        return HostKind::bitwig;
    if (name.startsWith ("Cubase"))
        return HostKind::cubase;
    if (name.startsWith ("VSTBridgeApp"))
        return HostKind::vstBridge;
    if (name.startsWith ("Nuendo"))
        return HostKind::nuendo;
    if (name.startsWith ("Studio One"))
        return HostKind::studioOne;
    return HostKind::other;
}

HostKind currentHost()
{
    static const HostKind host =
        classifyHost (juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName());
    return host;
}
} // namespace glimmerkey::platform
