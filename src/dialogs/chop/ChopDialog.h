#pragma once

#include "dialogs/chop/ChopPresetFile.h"
#include "dialogs/chop/ChopRhythms.h"
#include "dialogs/widgets/GlowButton.h"
#include "dialogs/widgets/PitchPointSliderLookAndFeel.h"
#include "dialogs/widgets/WaveformCanvas.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The chop generator: a floating panel in which the user cuts notes into slices - evenly spaced
    by a speed curve (Slices mode) or following a rhythm loop repeated at a rate (Rhythm mode) -
    with a gap, a gap curve, a velocity curve and Follow Curve. It only holds and edits these
    settings: every change reports the slice boundaries to `onPreview`, and the owner decides with
    Save, Bake and Cancel and closes the dialog from those callbacks (the dialog never closes
    itself). Presets are ".gkchop" files; user rhythms are MIDI files in the rhythms folder.
    Message thread only. */
class ChopDialog : public juce::Component
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    const prefs::ShortcutRegistry& shortcuts;

public:
    ChopDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes, const prefs::ShortcutRegistry& shortcuts);
    ~ChopDialog() override;

    std::function<void (std::vector<double>)> onPreview;
    std::function<void()> onSave, onBake, onCancel;
    /** A change of the controls ran out of memory and was refused (the control shows what it
        showed before): the owner says why. Without it, the exception goes on to the caller. */
    std::function<void()> onOutOfMemory;

    /** Work the owner runs for the dialog away from the message thread (chopping a big selection
        for the preview or for Save): while it runs the hint line says `what` and how far it got
        (0..1, written by the worker as it goes), and the dialog repaints itself to follow it. */
    void showWork (const juce::String& what, std::shared_ptr<const std::atomic<float>> progress);
    /** The work ended (finished, superseded or cancelled): the hint line is the dialog's own again. */
    void endWork();
    bool isWorking() const noexcept { return workProgress != nullptr; }
    /** What the hint line says while work runs ("Chopping 200,000 notes... 42%"); empty otherwise. */
    juce::String workText() const;

    // Context, written by the owner before showing the dialog.
    double noteBeats = 4.0;
    double bpm = 120.0;

    /** Where the presets and the user rhythms live (tests point them elsewhere). */
    juce::File presetsFolder, userRhythmsFolder;

    // Settings.
    int mode = 0; ///< 0 Slices, 1 Rhythm
    bool followCurve = true;
    int selectedRhythm = 0;
    double rate = 1.0;

    int sliceCount() const { return (int) slicesSlider.getValue(); }
    double gapFraction() const { return gapSlider.getValue() / 100.0; }

    void setSlices (int n);
    void setGap (double fraction);
    void setRate (double r);
    void applyMode();
    void showCurveTab();
    void notifyChanged();

    /** The slice boundaries of the current settings, fractions 0..1 of the note. */
    std::vector<double> computeSliceCuts() const;
    /** Rhythm mode: the selected rhythm laid over the note as (start, end) fractions. */
    std::vector<std::pair<double, double>> rhythmSlices() const;
    /** The selected rhythm's loop length in beats (4 when nothing valid is selected). */
    double selectedRhythmLength() const;
    int divisionSlices (int chip) const;
    /** The division chip shown as selected: the last enabled chip giving the slice count, or -1. */
    int selectedDivision() const;

    // The rhythm list.
    void buildRhythms();
    void loadUserRhythms();
    /** Rescans the user rhythms keeping the selected rhythm by name (else the first). */
    void reloadUserRhythms();
    int findRhythm (const juce::String& name) const;
    void layoutRhythmList();
    int builtInRhythmCount = 0;
    std::vector<ChopRhythm> rhythms;
    std::vector<std::string> rhythmNames;

    // Presets.
    ChopPreset presetFromControls() const;
    /** Loads a preset file into the controls; false (with `fileMessage` set) when it was refused. */
    bool applyChopPresetFile (const juce::File& file);
    void applyPreset (const ChopPreset& preset, const juce::String& name);
    /** Writes the current settings to the file (its extension becomes ".gkchop"). */
    bool saveChopPresetText (const juce::File& target);
    /** Writes preset text to the file and, when the dialog still exists, names its preset after
        it; a failure shows "Couldn't save preset". */
    static bool writeChopPresetText (juce::Component::SafePointer<ChopDialog> dialog, const juce::String& text, const juce::File& target);
    void showPresetMenu();
    /** A preset menu answer: 1..N a listed file, 9001 save, 9002 the folder, else nothing. */
    void handlePresetMenuResult (int result, const juce::Array<juce::File>& files);
    void writeChopPreset();
    juce::String presetName;
    bool presetMenuOpen = false;
    juce::String fileMessage;

    /** The rows of rhythms inside the viewport. */
    class RhythmListContent : public juce::Component
    {
    public:
        ChopDialog* owner = nullptr;
        int hoveredRow = -1;
        int rowAt (int y) const;
        int rowTop (int row) const;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
    };

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // State shared by the parts of the dialog (public for the owner's tests).
    int curveTab = 0;
    int feel = 0;
    int hoveredDivision = -1, hoveredFeel = -1;
    juce::Rectangle<int> presetBoxBounds;
    std::array<juce::Rectangle<int>, 3> tabBounds;
    std::array<juce::Rectangle<float>, 2> modeToggleBounds;
    std::array<juce::Rectangle<float>, 4> divisionChipBounds;
    std::array<juce::Rectangle<float>, 3> feelChipBounds;
    int modeRowY = 0, divisionRowY = 0;
    std::array<int, 3> separatorY {};
    std::vector<double> sliceCuts;
    bool dragging = false;

    // Children.
    PitchPointSliderLookAndFeel sliderLookAndFeel { themes };
    juce::Slider slicesSlider, gapSlider, rateSlider;
    juce::Label slicesLabel { {}, "Slices" }, slicesValueLabel { {}, "4" };
    juce::Label gapLabel { {}, "Gap" }, gapValueLabel { {}, "10%" };
    juce::Label rateLabel { {}, "Rate" }, rateValueLabel { {}, "1.0x" };
    WaveformCanvas speedCanvas { preferences, themes }, gapCanvas { preferences, themes }, velocityCanvas { preferences, themes };
    GlowButton followCurveButton, saveButton, bakeButton, cancelButton, scanButton, openButton, presetSaveButton;
    juce::Viewport rhythmViewport;
    RhythmListContent rhythmList;

private:
    /** Runs a change a control made (its label's text, the slice cuts, the preview it asks for);
        without the memory for it the change is refused: `putBack` returns the control to what the
        dialog showed, and onOutOfMemory says why. */
    template <typename Change, typename PutBack>
    void changeOrRefuse (Change&& change, PutBack&& putBack);
    void slicesTyped();
    void rateTyped();
    void drawChipRow (juce::Graphics&, const juce::Rectangle<float>* chips, int count, const char* const* labels, int selected,
                      int hovered, const bool* enabled, juce::Colour accent) const;
    void drawModeToggle (juce::Graphics&, juce::Rectangle<float> left, juce::Rectangle<float> right, bool leftActive, juce::Colour accent) const;
    void drawSeparator (juce::Graphics&, int y) const;
    void paintTabs (juce::Graphics&) const;
    void paintPresetBox (juce::Graphics&) const;
    void paintDivisionRow (juce::Graphics&) const;

    /** Repaints the hint line while work runs, so its progress moves. */
    struct WorkTicker : juce::Timer
    {
        ChopDialog* owner = nullptr;
        void timerCallback() override;
    };
    void paintWork (juce::Graphics&, juce::Rectangle<int> line) const;
    juce::String workWhat;
    std::shared_ptr<const std::atomic<float>> workProgress;
    WorkTicker workTicker;

    juce::ComponentDragger dragger;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace glimmerkey::dialogs
