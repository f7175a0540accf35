#pragma once

#include "editor/services/ScrambledText.h"

namespace glimmerkey::editor
{
/** Where the online services live and what the window tells them: the build's settings for the
    plug-in, a server on this machine for tests. An empty endpoint sends nothing. */
struct ServiceSettings
{
    ScrambledText updateEndpoint;
    ScrambledText usageEndpoint;
    ScrambledText newsEndpoint;
    ScrambledText releaseNotesEndpoint;

    /** The running plug-in's version, as its saved state carries it. */
    juce::String runningVersion;
    /** Opened by the update banner when the update reply named no good download address. */
    juce::String defaultDownloadPage;
    /** The maker's domain the update banner names ("Download only at ..."). */
    juce::String webDomain;

    /** The usage ping waits pingWaitSteps x pingStepMs before it sends (10 s in 100 ms steps),
        testing at every step whether the client is stopping. */
    int pingWaitSteps = 100;
    int pingStepMs = 100;

    /** The build's settings (endpoints still scrambled). */
    static ServiceSettings builtIn();
    /** The same settings with every endpoint empty: nothing is ever sent. */
    static ServiceSettings offline();
};

/** The maker's two web domains (lower case): service links open only on these or subdomains. */
const juce::StringArray& makerDomains();
/** The hosted backend's domain (lower case): news pictures may come from its subdomains. */
const juce::String& backendDomain();
/** The maker's copyright line in the what's-new dialog's footer. */
juce::String makerCopyrightLine();
} // namespace glimmerkey::editor
