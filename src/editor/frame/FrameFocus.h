#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
/** Keeps the keyboard with the editor when the stand-alone window changes its desktop peer (full
    screen switches the system title bar off and on, and each switch makes a new peer).

    A new peer takes the system focus only once the window manager has mapped it, some time after
    the switch: a focus grab made before then does nothing, and when the focus arrives the
    framework gives it to the window itself, which wants the keyboard but handles no key. Keys
    typed then (F11 to leave full screen, Escape, Space) reached only the window. So the focus is
    handed back to the component that had it once the new peer really has the system focus, and
    keys that reach the window without passing through the editor are offered to the editor. */
class FrameFocus : private juce::Timer,
                   private juce::KeyListener
{
public:
    /** `editor` takes the keys the window itself receives. */
    explicit FrameFocus (juce::Component& editor);
    ~FrameFocus() override;

    /** After the window's peer changed: gives the keyboard to `target` (inside the editor) once the
        window's peer has the system focus, and again for a short while should the arriving focus
        land on the window or outside the editor. A component inside the editor that the user
        focuses meanwhile keeps it. */
    void returnFocusAfterPeerChange (juce::Component& target);

    /** How long after a peer change the focus is watched. */
    static constexpr juce::uint32 watchMs = 2000;

private:
    void timerCallback() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void listenTo (juce::Component* window);

    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> window, target;
    juce::uint32 startedMs = 0;
};
} // namespace glimmerkey::editor
