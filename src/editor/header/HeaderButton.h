#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::editor
{
/** Stand-in for the header's buttons until the header's own work gives each its class: a rounded
    button with a short label that calls `onClick` on a mouse-up inside it, and the few flags the
    editor's timer mirrors into the header (lit, dimmed, a mode, a pulse phase). */
class HeaderButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit HeaderButton (juce::String label);

    std::function<void()> onClick;
    /** Asked when painting whether the button shows lit; `lit` holds when it is empty. */
    std::function<bool()> isLitQuery;

    void setLabel (const juce::String& newLabel);
    const juce::String& getLabel() const noexcept { return label; }

    bool lit = false;     ///< on: playing, armed, looping, signal present
    bool dimmed = false;  ///< greyed: nothing to undo, sound muted
    int mode = 0;         ///< follow mode 0..3, loop selection offer
    float phase = 0.0f;   ///< the record button's pulse

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    juce::String label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderButton)
};

// The header's buttons, each its own class once the header is built.
using SynthTabButton = HeaderButton;
using FileButton = HeaderButton;
using UndoRedoButton = HeaderButton;
using SettingsButton = HeaderButton;
using FullscreenButton = HeaderButton;
using MixerNavButton = HeaderButton;
using PlaylistNavButton = HeaderButton;
using FollowButton = HeaderButton;
using RevealButton = HeaderButton;
using RecordButton = HeaderButton;
using MicButton = HeaderButton;
using PlayButton = HeaderButton;
using SoundButton = HeaderButton;
using LoopButton = HeaderButton;
} // namespace glimmerkey::editor
