#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stand-in for the effect mixer panel until the instrument views' own work replaces this file:
    a floating panel with its preferred height. */
class FxMixerPanel : public juce::Component
{
public:
    FxMixerPanel();

    int preferredHeight() const noexcept { return 420; }
    /** The window is closing: the mixer lets go of what it borrowed. */
    void windowClosing() { closed = true; }
    bool hasSeenWindowClose() const noexcept { return closed; }

    /** Raised by the mixer's own controls (the editor installs them). */
    std::function<void()> onClose;
    std::function<void()> onBackToRoll;
    /** Automate macro parameter `parameterIndex` (0..127) in a CC lane; `name` may be empty. */
    std::function<void (int parameterIndex, const juce::String& name)> onAutomateParameter;
    /** The panel was dragged to a new top-left corner, and the drag ended there. */
    std::function<void (juce::Point<int>)> onMoved;
    std::function<void (juce::Point<int>)> onMoveFinished;
    /** How strongly learnable controls glow now; negative for no glow. */
    std::function<float()> glowLevel;

    void paint (juce::Graphics& g) override;

private:
    bool closed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxMixerPanel)
};
