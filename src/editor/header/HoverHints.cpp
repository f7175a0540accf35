/*
 * Registers a mouse listener on each control that sends the control's text to the `pin` callback
 * on entry and an empty string on exit. Each listener refers back to its HoverHints, whose
 * destructor detaches it.
 */
#include "editor/header/HoverHints.h"

namespace glimmerkey::editor
{
struct HoverHints::Hint : juce::MouseListener
{
    Hint (HoverHints& owner, juce::Component& c, std::function<juce::String()> t) : hints (owner), control (&c), text (std::move (t)) {}
    void mouseEnter (const juce::MouseEvent&) override { hints.pin (text()); }
    void mouseExit (const juce::MouseEvent&) override { hints.pin ({}); }

    HoverHints& hints;
    // Turns null when the control is deleted first, which lets the destructor skip it.
    juce::Component::SafePointer<juce::Component> control;
    std::function<juce::String()> text;
};

HoverHints::HoverHints (std::function<void (const juce::String&)> setPinnedText) : pin (std::move (setPinnedText))
{
}

HoverHints::~HoverHints()
{
    for (auto& hint : hints)
        if (hint->control != nullptr)
            hint->control->removeMouseListener (hint.get());
}

void HoverHints::add (juce::Component& control, const juce::String& text)
{
    add (control, [text] { return text; });
}

void HoverHints::add (juce::Component& control, std::function<juce::String()> text)
{
    hints.push_back (std::make_unique<Hint> (*this, control, std::move (text)));
    // With false, events from the control's child components are not delivered.
    control.addMouseListener (hints.back().get(), false);
}

juce::String HoverHints::textFor (const juce::Component& control) const
{
    // If a control was added twice, the text registered first is returned.
    for (auto& hint : hints)
        if (hint->control.getComponent() == &control)
            return hint->text();
    return {};
}
} // namespace glimmerkey::editor
