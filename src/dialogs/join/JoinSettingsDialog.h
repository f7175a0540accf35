#pragma once

#include "dialogs/widgets/GlowButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The in-roll panel of how the Join command merges notes into bending notes: the length of the
    pitch slide between joined notes (fixed, or random between a minimum and a maximum, with a
    Seed button) and whether the selection is joined voice by voice ("Smart") or into one note
    ("Plain"). Every change fires `onChange` and the roll shows the join live; Apply (Return) and
    Cancel (Escape) go to the owner, which closes the panel (it never closes itself). The fixed
    length is the roll's own, edited in place through `transitionLength`. Message thread only. */
class JoinSettingsDialog : public juce::Component
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    const prefs::ShortcutRegistry& shortcuts;

public:
    JoinSettingsDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes, const prefs::ShortcutRegistry& shortcuts);
    ~JoinSettingsDialog() override;

    std::function<void()> onApply, onCancel, onChange, onReseed;

    double* transitionLength = nullptr;
    bool canApply = false;
    bool randomize = false;
    int minIndex = 0, maxIndex = 5;
    double minLength = 0.01, maxLength = 1.0;
    bool smartVoices = false;
    int contentHeight = 300;

    GlowButton applyButton, cancelButton;

    /** The eight slide lengths in beats and their chip labels ("?" outside 0..7). */
    static double transitionValue (int index) noexcept;
    static juce::String transitionLabel (int index);
    /** The index of the closest table value; the lower one on equal distance. */
    static int nearestTransitionIndex (double beats) noexcept;

    /** The chip under `p` in the row at `rowY` (the fixed-length grid, or a Min or Max row while
        Randomize is on); -1 for none. */
    int lengthChipAt (juce::Point<float> p, float rowY) const;

    // Layout, public for the owner's tests.
    int transitionRowY = 0, lengthChipsY = 0, randomizeRowY = 0, minRowY = 0, maxRowY = 0, voicesRowY = 0;
    float footnoteY = 0.0f;
    juce::Rectangle<float> onRect, offRect, seedRect, smartRect, plainRect;

    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<float> chipBox (int index, float rowY) const;
    void drawLengthChips (juce::Graphics&, float rowY, int litMin, int litMax) const;
    void drawSegments (juce::Graphics&, const juce::Rectangle<float>* segments, int count, const char* const* labels,
                       const float* fontSizes, int selected, bool randomizeLook) const;
    void changed();

    juce::ComponentDragger dragger;
    bool dragging = false;
};
} // namespace glimmerkey::dialogs
