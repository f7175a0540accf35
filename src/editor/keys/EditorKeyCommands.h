#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::editor
{
struct EditorContext;

/** The keys of the window as a whole: F10 and "c" for the performance overlay, F11 and Escape
    for full screen, computer-keyboard notes while the synth view shows, and the space bar, which
    drives the plug-in's own transport or goes to the host.

    A table of rows, checked in order; the first row whose key matches decides. These keys are
    fixed function keys, not the rebindable typed-character commands of the shortcut registry. */
class EditorKeyCommands
{
public:
    enum class Outcome
    {
        handled,
        notHandled,
        next ///< the row let the key pass to the rows after it
    };

    struct Row
    {
        const char* name;
        bool (*matches) (const juce::KeyPress& key, EditorContext& ctx);
        Outcome (*run) (const juce::KeyPress& key, EditorContext& ctx);
    };
    static const std::vector<Row>& rows();

    explicit EditorKeyCommands (EditorContext& context) : ctx (context) {}

    bool keyPressed (const juce::KeyPress& key);
    /** Held computer keys keep playing through the roll while the synth view shows. */
    bool keyStateChanged (bool isKeyDown);

    /** F10: the performance overlay and the processor's timing probe on or off. */
    static void togglePerfOverlay (EditorContext& ctx);

private:
    EditorContext& ctx;
};
} // namespace glimmerkey::editor
