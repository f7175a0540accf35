#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::editor
{
class AudioExportCommands;
struct EditorContext;

/** The content of the "Export Audio" card: format, depth, rate and range as rows of chips, the tail
    slider, the normalise and effects toggles and a one-line estimate. It edits the window's export
    settings in place: every click writes them and rebuilds the panel. */
class ExportSettingsComp : public juce::Component, public juce::SettableTooltipClient
{
public:
    struct OptionChip
    {
        juce::Rectangle<float> bounds;
        int row = 0, column = 0;
        bool selected = false, enabled = true;
        juce::String label, tooltip;
    };

    ExportSettingsComp (AudioExportCommands& owner, EditorContext& context);

    const std::vector<OptionChip>& chips() const noexcept { return chipList; }
    const juce::String& summary() const noexcept { return summaryText; }
    juce::Rectangle<float> tailTrack() const noexcept { return track; }
    juce::Rectangle<float> toggleRow (int index) const noexcept { return index == 0 ? normaliseRow : effectsRow; }
    /** The chip with this label, or null. */
    const OptionChip* chip (const juce::String& label) const;

    void rebuild();

    void paint (juce::Graphics&) override;
    void resized() override { rebuild(); }
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { dragging = false; }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    juce::Rectangle<float> sliderZone() const { return track.expanded (0.0f, 8.0f); }
    void setTailFrom (float x);

    AudioExportCommands& owner;
    EditorContext& ctx;
    std::vector<OptionChip> chipList;
    juce::Rectangle<float> track, valueBox, normaliseRow, effectsRow;
    juce::String summaryText;
    int hoveredChip = -1, hoveredItem = 0;
    bool dragging = false, loopAvailable = false, selectionAvailable = false;
};
} // namespace glimmerkey::editor
