/*
 * Shows a colour picker for one gradient stop and writes each picked colour back into the scan
 * layer. open fills the picker from the stop and connects its callback to applyColour. The picker
 * can outlive the layer, so the callback carries ids and a roll reference and looks everything up
 * again on each change.
 */
#include "pianoroll/scan/GradientStopEditor.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "spectral/ScanLayerControls.h"

namespace glimmerkey::pianoroll
{
GradientStopSelector::GradientStopSelector (juce::Colour initial)
    : juce::ColourSelector (juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders
                                | juce::ColourSelector::showColourspace,
                            4, 7)
{
    // The start colour is set silently and before listening begins, so merely opening the picker
    // does not write to the layer.
    setCurrentColour (initial.withAlpha (1.0f), juce::dontSendNotification);
    setSize (260, 300);
    addChangeListener (this);
}

GradientStopSelector::~GradientStopSelector()
{
    removeChangeListener (this);
}

void GradientStopSelector::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (onColourChanged)
        onColourChanged (getCurrentColour().withAlpha (1.0f));
}

namespace gradientStopEditor
{
int stopIndexFor (int index, int count) noexcept
{
    // With 4 stops, index 9 becomes 3 and -1 becomes 0. A count of 0 also gives 0, which is no
    // valid stop, so both callers check the count first.
    return juce::jlimit (0, juce::jmax (0, count - 1), index);
}

void applyColour (const RollContext& context, int layerId, int stopIndex, juce::Colour colour)
{
    auto* set = context.services.scanLayers;
    auto* layer = set != nullptr ? set->find (layerId) : nullptr;
    if (layer == nullptr)
        return;
    auto& a = *layer->analyzer;
    if (a.gradientStopCount() <= 0)
        return;
    // The index is limited again because the number of stops may have changed since the picker
    // opened.
    a.setGradientStopColour (stopIndexFor (stopIndex, a.gradientStopCount()), colour.withAlpha (1.0f).getARGB());
    if (a.isCustomGradient())
        a.rebuildColourMapFromStops();
    context.host.repaintRoll();
}

void open (const RollContext& context, int layerId, int stopIndex)
{
    auto* set = context.services.scanLayers;
    auto* layer = set != nullptr ? set->find (layerId) : nullptr;
    auto* roll = context.hooks.rollComponent();
    // A picker points at the roll on screen: nothing opens for a roll that is not showing.
    if (layer == nullptr || roll == nullptr || ! roll->isShowing() || layer->analyzer->gradientStopCount() <= 0)
        return;
    const auto& a = *layer->analyzer;
    const int i = stopIndexFor (stopIndex, a.gradientStopCount());
    auto selector = std::make_unique<GradientStopSelector> (juce::Colour (a.gradientStop (i).colour));
    const later::RollRef ref (context);
    selector->onColourChanged = [ref, layerId, stopIndex] (juce::Colour colour) {
        if (const auto* c = ref.get())
            applyColour (*c, layerId, stopIndex, colour);
    };
    const auto screen = roll->localPointToGlobal (roll->getMouseXYRelative());
    // Ownership of the picker passes to the call-out box. With no parent component the target area
    // is in screen coordinates, hence the conversion of the pointer position.
    juce::CallOutBox::launchAsynchronously (std::move (selector), { screen.x, screen.y, 1, 1 }, nullptr);
}
} // namespace gradientStopEditor
} // namespace glimmerkey::pianoroll
