#include "hosting/HostedWindowHooks.h"

#include "hosting/LoadBreadcrumbs.h"

#include <set>

namespace glimmerkey::hosting
{
namespace
{
struct Registry
{
    std::set<void*> hostedWindows;
    bool messageHookInstalled = false;
    bool mouseHookInstalled = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}
} // namespace

void HostedWindowHooks::registerHostedWindow (void* nativeWindow)
{
    if (nativeWindow == nullptr)
        return;
    auto& r = registry();
    const bool wasEmpty = r.hostedWindows.empty();
    r.hostedWindows.insert (nativeWindow);
    if (wasEmpty)
    {
        r.messageHookInstalled = true;
        r.mouseHookInstalled = true;
    }
}

void HostedWindowHooks::unregisterHostedWindow (void* nativeWindow)
{
    auto& r = registry();
    r.hostedWindows.erase (nativeWindow);
    if (r.hostedWindows.empty())
    {
        r.messageHookInstalled = false;
        r.mouseHookInstalled = false;
    }
}

int HostedWindowHooks::registeredCount()
{
    return (int) registry().hostedWindows.size();
}

bool HostedWindowHooks::hooksInstalled()
{
    return registry().messageHookInstalled && registry().mouseHookInstalled;
}

void HostedWindowHooks::hostBreadcrumb (const juce::String& text)
{
    LoadBreadcrumbs::appendTimed ("  [host] " + text);
}
} // namespace glimmerkey::hosting
