#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace glimmerkey::hosting
{
/** Where a hosted plug-in goes when it is unloaded, so that it never goes before one of its editors.

    A window takes a plug-in's editor out of sight at once but deletes it from a posted message,
    behind the calls the window system queued for it (views/synth/EditorRetirement). An editor
    must be deleted before its plug-in, and an unload may run while such an editor still waits:
    the window holds the plug-in for each editor of it that waits, and an unload hands the plug-in
    over here instead of destroying it. A held plug-in stays until its last waiting editor is
    deleted, then goes at once, on the message thread; one nobody holds goes at once.

    Plug-ins are destroyed on the message thread only: many plug-ins expect it, and the
    framework's VST3 instance, destroyed elsewhere, waits for the message thread to run its clean-up
    (a host that destroys us on its own thread while its message thread waits for that thread
    would hang). An unload on another thread (a host destroying the processor from its own thread)
    posts the plug-in to the message thread and returns; should that message never be delivered
    (the loop has stopped), the plug-in is left to the process's end rather than destroyed where
    it does not expect it. Without a message manager there is no message thread: it goes at once.
    A plug-in whose last waiting editor goes as the framework shuts down, after its loop was told
    to stop (inside a host, on the host's thread once the plug-in's own message thread stopped),
    goes there: that thread becomes the message thread first, since no other will run one again.
    Faulted plug-ins are parked instead (ParkedPlugins) and never come here.

    Any thread but the audio thread (which never lets go of a plug-in); the holds come and go on
    the message thread. */
struct PluginDisposal
{
    /** An editor of `plugin` was taken out of sight and waits for its deletion. */
    static void holdForEditor (const juce::AudioProcessor* plugin);
    /** That editor is deleted: once no editor of `plugin` waits, a plug-in kept for them goes. */
    static void editorDeleted (const juce::AudioProcessor* plugin);

    /** Destroys the plug-in now, or once none of its editors waits. */
    static void dispose (std::unique_ptr<juce::AudioPluginInstance> plugin);
    /** Lets go of the caller's reference to a graph node; while an editor of the node's plug-in
        waits, a reference is kept here, so the node (and the plug-in) outlives the editor. Off the
        message thread the reference is posted there: hand over the last one, or make sure the
        other holders let go on the message thread too. */
    static void dispose (juce::AudioProcessorGraph::Node::Ptr node);

    /** Plug-ins kept for waiting editors (for tests and diagnostics). */
    static int keptCount();
    /** Whether an editor of `plugin` waits for its deletion. */
    static bool isHeld (const juce::AudioProcessor* plugin);
    /** Plug-ins posted to the message thread and not yet let go of there (for tests and diagnostics). */
    static int handedOverCount();
};
} // namespace glimmerkey::hosting
