#pragma once

#include <vector>

namespace glimmerkey::hosting
{
/** What hosted VST3 plug-ins leave on the framework's event loop.

    A plug-in's editor puts the plug-in's descriptors on the loop through the framework's run loop
    object, which the hosted plug-ins share and which goes with the last of them, and takes them
    off again as the editor goes or the plug-in's own set of descriptors changes. The round of the
    loop under way then still calls the callbacks of those that were ready as it began, and each
    such late call leaves the shared object an entry for a descriptor no longer on the loop: as it
    goes, it takes that descriptor off the loop a second time (an assertion of the framework's, or
    the descriptor of whoever holds that number by then).

    Once watching, every descriptor taken off the loop is noted; while hosted plug-ins are
    destroyed (the last one takes the shared object with it), those still off the loop stand on
    it, so the shared object's second take finds them there, and what it did not take is taken off
    after. Message thread only, but for the watch, which follows the loop from any thread. */
struct PluginLoopEntries
{
    /** Starts the watch (once; before a hosted plug-in's editor is made). */
    static void watch();

    /** Lives around the destruction of hosted plug-ins (does nothing off the message thread). */
    class WhileDestroying
    {
    public:
        WhileDestroying();
        ~WhileDestroying();
        WhileDestroying (const WhileDestroying&) = delete;
        WhileDestroying& operator= (const WhileDestroying&) = delete;

    private:
        std::vector<int> standing;
    };
};
} // namespace glimmerkey::hosting
