#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::editor
{
/** The header's hover descriptions: entering a control pins its text in the status bar, leaving
    it clears the text. One listener per control, owned here and removed with it. */
class HoverHints
{
public:
    explicit HoverHints (std::function<void (const juce::String&)> setPinnedText);
    ~HoverHints();

    void add (juce::Component& control, const juce::String& text);
    /** A text made when the pointer enters, for a control whose description follows its state. */
    void add (juce::Component& control, std::function<juce::String()> text);
    /** The text registered on a control; empty when it has none. */
    juce::String textFor (const juce::Component& control) const;

private:
    struct Hint;
    std::function<void (const juce::String&)> pin;
    std::vector<std::unique_ptr<Hint>> hints;
};
} // namespace glimmerkey::editor
