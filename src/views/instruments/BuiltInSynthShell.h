#pragma once

#include "views/instruments/InstrumentPanelStandIn.h"

/** Stand-in for the instrument shell that tabs between the three built-in panels, until the
    instrument views' own work replaces this file. A panel can float in a window of its own: the
    shell then keeps its place empty until the panel is docked again. */
class BuiltInSynthShell : public juce::Component
{
public:
    /** 0 synthesiser, 1 sampler, 2 SoundFont player. */
    BuiltInSynthShell (BuiltInSynthPanel& synth, BuiltInSamplerPanel& sampler, BuiltInSoundFontPanel& soundFont);

    void showPanel (int kind);
    int currentKind() const noexcept { return kind; }
    juce::Component& currentPanel() noexcept;

    /** The current panel moved into a floating window (true) or back (false). */
    void setPanelFloating (bool floating);
    bool isPanelFloating() const noexcept { return floatingPanel; }

    void resized() override;

private:
    BuiltInSynthPanel& synth;
    BuiltInSamplerPanel& sampler;
    BuiltInSoundFontPanel& soundFont;
    int kind = 0;
    bool floatingPanel = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BuiltInSynthShell)
};
