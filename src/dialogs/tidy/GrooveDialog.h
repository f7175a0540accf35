#pragma once

#include "engines/GrooveEngine.h"
#include "dialogs/widgets/TipLnF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <string>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The modeless panel in which the user dials the roll's groove while the roll previews it: the
    scope (whole track or the selection), the grid (8th or 16th pairs), the SWING, TIGHTEN,
    ACCENT and TAIL knobs, and Cancel, Bake and Keep live (Cancel and Apply in selection scope).
    It draws everything itself at the UI scale; the roll owns the notes, the preview and the undo
    step. */
class GrooveDialog : public juce::Component, public juce::TooltipClient
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;

public:
    GrooveDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes);
    ~GrooveDialog() override;

    std::function<void (const engines::GrooveSettings&)> onChange;
    std::function<void()> onKeepLive;
    std::function<void()> onBake;
    std::function<void()> onCancel;
    std::function<void (bool)> onScopeChanged;

    bool hasSelection = false;
    bool hasChops = false;
    bool selectionScope = false;
    std::string selectionLabel;
    std::array<juce::Rectangle<float>, 2> scopeChipBounds {};
    engines::GrooveSettings settings;
    int dragMode = 0; ///< 0 none, 1 SWING, 2 TIGHTEN, 3 ACCENT, 4 TAIL
    float dragStartY = 0.0f;
    float dragStartValue = 0.0f;
    bool draggingDialog = false;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
    bool hasNotes = true;
    VoridAzuze::TipLnF tipLookAndFeel { preferences };
    juce::TooltipWindow tooltipWindow { this, 450 };
    juce::Rectangle<float> closeBounds, cancelBounds, bakeBounds, keepLiveBounds;
    std::array<juce::Rectangle<float>, 4> knobBounds {};
    std::array<juce::Rectangle<float>, 2> stepChipBounds {};

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    juce::String getTooltip() override;

    /** The UI scale the dialog draws at. */
    static float scale (const prefs::Preferences& preferences);
    float scale() const { return scale (preferences); }
    /** The tip at a point (pixels); empty where there is none. */
    juce::String tooltipAt (juce::Point<float> point);
    /** Lays the hit rectangles out for the current size and scope (paint does it too). */
    void layOut();
    /** The knob readouts and the swing caption as drawn ("+67%", "≈ MPC 66.7", "straight"). */
    juce::String readout (int knob) const;
    juce::String swingCaption() const;
    /** A knob's tip: description, lowest and highest readings and a note. */
    static juce::String formatKnobTooltip (const juce::String& description, const juce::String& lowest,
                                           const juce::String& highest, const juce::String& note);

private:
    bool inSelectionScope() const noexcept { return hasSelection && selectionScope; }
    void changed();
    float* knobField (int knob) noexcept;
};
} // namespace glimmerkey::dialogs
