/*
 * Shows a running render's progress without being told about it: a timer repaints the card, and
 * each paint reads the shared atomic again for both the text and the bar. The value is held by
 * reference, so it must outlive the component.
 */
#include "editor/files/ExportProgressComp.h"

#include "uikit/DesignSizeFont.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
ExportProgressComp::ExportProgressComp (const std::atomic<float>& p, bool scan) : progress (p), forScan (scan)
{
    setSize (360, 62);
    startTimer (66);
}

ExportProgressComp::~ExportProgressComp()
{
    stopTimer();
}

juce::String ExportProgressComp::progressText() const
{
    const float fraction = juce::jlimit (0.0f, 1.0f, progress.load());
    return juce::String (forScan ? "Rendering for Scan - " : "Rendering offline - ") + juce::String (juce::roundToInt (fraction * 100.0f)) + "%";
}

void ExportProgressComp::paint (juce::Graphics& g)
{
    const float w = (float) getWidth() - 20.0f;
    g.setColour (juce::Colour (0xFFE2E8F0));
    g.setFont (uikit::atDesignSize (uikit::uiFontSemiBold (12.5f)));
    g.drawText (progressText(), juce::Rectangle<float> (10.0f, 2.0f, w, 16.0f), juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (0xFF0B1322));
    g.fillRoundedRectangle (10.0f, 24.0f, w, 13.0f, 6.5f);
    g.setColour (juce::Colour (0xFF22C55E));
    // The filled part is at least 13 wide, the bar's height, so its round ends keep their shape.
    // With w = 340, progress below about 4% therefore looks the same.
    g.fillRoundedRectangle (10.0f, 24.0f, juce::jmax (13.0f, w * juce::jlimit (0.0f, 1.0f, progress.load())), 13.0f, 6.5f);

    g.setColour (juce::Colour (0xFF64748B));
    g.setFont (uikit::atDesignSize (uikit::uiFont (10.0f)));
    g.drawText ("Faster than realtime when the synth allows it.", juce::Rectangle<float> (10.0f, 44.0f, w, 14.0f),
                juce::Justification::centredLeft, false);
}
} // namespace glimmerkey::editor
