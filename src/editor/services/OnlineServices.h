#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace glimmerkey::editor
{
class ServiceClient;
class NewsFeed;

/** The window's way to the online services: the service client (update check), the news store
    and how a checked link from them is opened. The plug-in's windows share the process-wide
    ones; a test bench passes its own, pointed at a server on this machine or at nothing. */
struct OnlineServices
{
    ServiceClient& client;
    NewsFeed& news;
    /** Opens an address that passed the maker-host test in the desktop's browser (xdg-open with
        the address as its one argument); tests record it instead. */
    std::function<bool (const juce::String& address)> openLink;

    /** The process-wide services. */
    static OnlineServices& processWide();
};
} // namespace glimmerkey::editor
