#pragma once

#include "engines/equation/EquationGen.h"
#include "dialogs/widgets/GlowButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::dialogs
{
/** The floating panel in which the user types a formula, tunes how it becomes notes, watches the
    preview its owner samples and places it. It edits one settings record and reports every action
    through callbacks; the owner (the roll) samples, sizes, places and closes. */
class EquationDialog : public juce::Component,
                       public juce::TextEditor::Listener,
                       public juce::KeyListener,
                       public juce::Timer
{
public:
    /** A number field: Space toggles audition instead of typing, and pasted spaces are dropped. */
    class NumberEditor : public juce::TextEditor
    {
    public:
        std::function<void()> onSpace;
        bool keyPressed (const juce::KeyPress& key) override;
        void insertTextAtCaret (const juce::String& text) override;
    };

    explicit EquationDialog (const engines::EquationGen::Settings& initial);
    ~EquationDialog() override;

    std::function<void (const engines::EquationGen::Settings&)> onSettingsChanged;
    std::function<void()> onPlace;
    std::function<void()> onClose;
    std::function<void()> onPlay;
    std::function<bool()> isPlaying;
    std::function<double (const juce::String&)> pitchFromText;
    std::function<juce::String (double)> pitchToText;
    double barLengthBeats = 4.0;
    std::function<void()> onSizeChanged;
    std::function<void()> onReturnFocus;
    std::function<void()> onSpaceKey;

    engines::EquationGen::Settings settings;
    std::vector<model::NoteData> previewNotes;
    std::string message;
    bool moreOpen = false;
    bool draggingDialog = false;
    bool snapChosen = false;

    juce::TextEditor equationEditor;
    NumberEditor startBarField, lengthField, spanField;
    juce::TextEditor centreField;
    NumberEditor xFromField, xToField, perUnitField, jumpField, clipField;
    std::array<juce::Slider, 4> sliders;
    GlowButton placeButton { "Place", true, 0xff22c55e };
    GlowButton cancelButton { "Cancel", false, 0xff64748b };
    GlowButton playButton { "Play", false, 0xff22c55e };

    /** Writes every field from the settings, touching only fields whose text differs. */
    void pushSettingsToControls();
    /** Lays the children out for the current width. */
    void layoutControls();

    /** Height of the formula box before scaling: 48 up to two lines, 18 per line (7 at most) + 12. */
    int equationEditorHeight() const;
    /** Height of the preset chip rows before scaling, for the current width. */
    int presetRowsHeight() const;
    /** The height the owner gives the dialog (scaled), from the formula, its sliders and More. */
    int preferredHeight() const;
    /** How many of the sliders a, b, c, d the formula reads (counted even when it fails to compile). */
    int usedSliderCount() const;

    /** The UI scale the dialog lays itself out and writes its text at. */
    float uiScale() const noexcept { return s; }

    /** What the status line reads, and whether it is the red failure message. */
    juce::String statusText() const;
    bool statusIsFailure() const { return ! message.empty(); }

    /** Applies row `index` of the built-in presets. */
    void applyPreset (int index);

    // Layout, kept for hit testing and for tests that click as a user would.
    juce::Rectangle<float> titleBar, closeBox, statusLine, presetArea, graphArea, modeRow, moreToggle, helpArea;
    std::vector<juce::Rectangle<float>> presetChips;
    juce::Rectangle<float> glideChip, notesChip, spanFitChip, perUnitChip, beatsChip;
    std::array<juce::Rectangle<float>, 4> stepChips;
    std::array<juce::Rectangle<float>, 3> snapChips;
    juce::Rectangle<float> mappingLabel, stepLabel, snapLabel;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;
    void timerCallback() override;

private:
    bool lastPlaying = false;
    juce::ComponentDragger dragger;
    float s = 1.0f;

    void settingsChanged();
    std::array<bool, 4> shownSliders() const;
    void computePresetChips();
    void paintGraph (juce::Graphics&) const;
    void drawToggleChip (juce::Graphics&, juce::Rectangle<float>, const juce::String&, bool selected) const;
};
} // namespace glimmerkey::dialogs
