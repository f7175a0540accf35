#pragma once

namespace juce
{
class Component;
}

namespace glimmerkey::editor
{
/** Hands the space bar to the host: a key-down and a key-up sent to the host's top-level window
    that holds the plug-in's window, so that the host's own space handling (its transport) sees
    the key. Best effort: without a native window, a parent or an X display nothing is sent, and
    a host may ignore keys that another program sent. */
struct HostKeyForwarder
{
    /** True when the key was sent. */
    static bool sendSpaceToHost (juce::Component& window);
};
} // namespace glimmerkey::editor
