#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A colour picker for one stop of a layer's custom gradient, without an alpha slider, that
    reports every colour the user picks. */
class GradientStopSelector final : public juce::ColourSelector, private juce::ChangeListener
{
public:
    explicit GradientStopSelector (juce::Colour initial);
    ~GradientStopSelector() override;

    std::function<void (juce::Colour)> onColourChanged;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
};

namespace gradientStopEditor
{
/** The stop a picker for index `index` edits in a list of `count` stops (held to the list). */
int stopIndexFor (int index, int count) noexcept;
/** Writes a picked colour into the stop (looked up again by layer id) and recolours the layer
    when its custom gradient is on; nothing when the layer or its stops are gone. */
void applyColour (const RollContext& context, int layerId, int stopIndex, juce::Colour colour);
/** Opens the picker at the pointer in a call-out box; nothing without such a layer or stops. */
void open (const RollContext& context, int layerId, int stopIndex);
} // namespace gradientStopEditor
} // namespace glimmerkey::pianoroll
