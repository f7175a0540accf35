#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::dialogs
{
/** The generator and equation dialogs' action button: a rounded label, filled with its accent or
    outlined in it, brighter under the mouse. */
class GlowButton : public juce::Component
{
public:
    GlowButton (juce::String labelText, bool filledStyle, juce::uint32 accentArgb = 0xff22c55e);

    std::function<void()> onClick;
    juce::String label;
    bool filled = false;
    juce::uint32 accent = 0xff22c55e;

    /** Changes the label and repaints. */
    void setLabel (const juce::String& text);

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
};
} // namespace glimmerkey::dialogs
