#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::editor
{
/** The click target placed over the output-mode callout after it is drawn: a click on the
    callout's close mark dismisses it. Transparent; it exists only while a callout is drawn. */
class PillCalloutHit : public juce::Component
{
public:
    PillCalloutHit();

    /** The close mark, in this component's coordinates. */
    juce::Rectangle<float> closeMark;
    std::function<void()> onDismiss;

    void mouseDown (const juce::MouseEvent& e) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PillCalloutHit)
};
} // namespace glimmerkey::editor
