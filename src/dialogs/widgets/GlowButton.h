#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::dialogs
{
/** The text button of every dialog's action row ("Apply", "Cancel" ...): a dark face outlined in
    grey that lights up in its accent under the mouse, or - pressed, or always with `filled` - an
    accent gradient. Sizes are fixed pixels; the dialogs scale the bounds they give it. */
class GlowButton : public juce::Component
{
public:
    GlowButton();
    /** Shorthand for the common set-up: label, filled look and accent in one go. */
    GlowButton (juce::String labelText, bool filledLook, juce::uint32 accentArgb = 0xff22c55e);
    ~GlowButton() override;

    std::function<void()> onClick;
    juce::String label;
    /** Always the filled look, not only while pressed. */
    bool filled = false;
    juce::Colour accentColour { 0xff22c55e };

    void setLabel (const juce::String& text);
    void setAccentColour (juce::Colour colour);

    /** What the button shows now: hovered and pressed as the mouse left them. */
    bool isHovered() const noexcept;
    bool isPressed() const noexcept;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    /** The darkening of the filled look for the current state, or a negative value for the normal
        look: 0.25 pressed; with `filled`, 0 hovered and 0.1 at rest. */
    float fillDarkening() const noexcept;

private:
    bool hover = false, down = false;
};
} // namespace glimmerkey::dialogs
