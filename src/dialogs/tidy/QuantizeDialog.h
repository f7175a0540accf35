#pragma once

#include "engines/QuantizeEngine.h"
#include "dialogs/widgets/TipLnF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The modeless panel that sets up a quantize of the selected notes while the roll previews it:
    start and end grid rows ("Auto", "1/4" .. "1/32"), the tuplet choice, START and END strength
    knobs, the anchor choice, Cancel and Apply. It draws everything itself, under a scale
    transform of the UI scale (not below 0.5), and keeps its hit rectangles in unscaled units. The
    roll owns the notes, the preview and the undo step; the dialog only reports. */
class QuantizeDialog : public juce::Component, public juce::TooltipClient
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;

public:
    QuantizeDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes);
    ~QuantizeDialog() override;

    std::function<void (const engines::QuantizeSettings&)> onChange;
    std::function<void()> onApply;
    std::function<void()> onCancel;

    engines::QuantizeSettings settings;
    /** The grids the last preview used; ringed while a row is on Auto. */
    int inferredStartGrid = 4;
    int inferredEndGrid = 4;

    int dragMode = 0; ///< 0 none, 1 START, 2 END
    float dragStartY = 0.0f;
    float dragStartValue = 0.0f;
    bool draggingDialog = false;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
    VoridAzuze::TipLnF tipLookAndFeel { preferences };
    juce::TooltipWindow tooltipWindow { this, 450 };

    juce::Rectangle<float> closeBounds, cancelBounds, applyBounds;
    std::array<juce::Rectangle<float>, 3> anchorPillBounds {};
    std::array<juce::Rectangle<float>, 2> knobBounds {};
    std::array<juce::Rectangle<float>, 5> startPillBounds {}, endPillBounds {};
    std::array<juce::Rectangle<float>, 3> tupletPillBounds {};

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    juce::String getTooltip() override;

    /** The transform's scale: the UI scale, not below 0.5. */
    static float scaleFactor (const prefs::Preferences& preferences);
    float scaleFactor() const;
    /** The pill of a grid row for a grid (divisions per beat): 1 "1/4", 2 "1/8", 4 "1/16", else "1/32". */
    static int pillForGrid (int grid) noexcept;
    /** The tip at a point in unscaled units; empty where there is none. */
    juce::String tooltipAt (juce::Point<float> unscaled);
    /** Lays the hit rectangles out for the current size (paint does it too). */
    void layOut();

private:
    void changed();
    juce::Point<float> unscaled (juce::Point<float> pixels) const;
    float tupletX = 0.0f, gridPillWidth = 0.0f, tupletPillWidth = 0.0f, anchorPillWidth = 0.0f;
};
} // namespace glimmerkey::dialogs
