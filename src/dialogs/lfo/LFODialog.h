#pragma once

#include "dialogs/lfo/LfoPresetFile.h"
#include "dialogs/lfo/LfoShapeFiles.h"
#include "dialogs/widgets/GlowButton.h"
#include "dialogs/widgets/PitchPointSliderLookAndFeel.h"
#include "dialogs/widgets/TipLnF.h"
#include "dialogs/widgets/WaveformCanvas.h"
#include "dialogs/widgets/WaveformIconButton.h"
#include "model/NoteData.h"
#include "uikit/MenuFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The LFO generator: a floating panel in which the user designs an LFO over a span of a curve -
    the shape of one cycle, a depth and a speed envelope over the span, the cycles and the depth in
    semitones. Every change renders the LFO into pitch points and hands them to `onPreview`; the
    owner decides with Apply, Bake, Delete and Cancel, and closes the dialog from those callbacks
    (the dialog never closes itself). Message thread only. */
class LFODialog : public juce::Component, private juce::Timer
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    const prefs::ShortcutRegistry& shortcuts;

public:
    LFODialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes, const prefs::ShortcutRegistry& shortcuts);
    ~LFODialog() override;

    // Span and context, written by the owner (then updateCyclesLabel / updateRateLabel).
    double spanStart = 0.0, startPitch = 0.0, spanEnd = 1.0, endPitch = 0.0;
    double tempoBpm = 120.0;
    double engineCapHz = 0.0;
    double noteBeats = 4.0;
    int noteCount = 1;
    bool editingExisting = false;
    std::function<double (double)> baseCurve;

    std::function<void (std::vector<model::PitchPoint>)> onPreview;
    std::function<void()> onApply, onBake, onDelete, onCancel;

    /** Where the preset and shape folders live (Documents/Glimmerkey; tests point it elsewhere). */
    juce::File libraryRoot;

    int preferredWidth() const;
    int preferredHeight() const;
    void setAnchors (double startTime, double startValue, double endTime, double endValue);
    void setBaseCurve (std::function<double (double)> curve);
    /** Loads an existing LFO into the controls and re-renders. */
    void loadSettings (const model::PitchLfo& lfo);
    /** For lane LFOs, which have no speed anchor: START from now on, the selector hidden. */
    void disableSpeedAnchor();
    /** Shows the Delete button (editing an existing LFO) and lays out again. */
    void setEditingExisting (bool editing);

    /** The LFO the controls describe over the span (generated points empty). */
    model::PitchLfo currentLfo() const;
    /** Renders the current LFO and hands the points to onPreview. */
    void updateCyclesLabel();
    void updateRateLabel (double speedValue);

    double cycles() const { return cyclesSlider.getValue(); }
    double depth() const { return depthSlider.getValue(); }

    // Presets and the shape library.
    void refreshPresetList();
    void savePreset();
    /** Writes the preset to the chosen file with the preset extension. When that extension makes
        it another file that exists already (the chooser warned only about the name typed),
        `askToReplace` asks first. */
    void savePresetTo (const juce::File& chosen);
    void applyPreset (int id);
    /** Loads the preset file; false (with `fileMessage` set) when it could not be read. */
    bool loadPresetFile (int id);
    bool loadPresetFile (const juce::File& file);
    /** Applies a preset read from a file to the controls. */
    void applyPresetSettings (const LfoPreset& preset);
    LfoPreset presetFromControls() const;
    void showShapeLibrary();
    /** The "Saved" menu: a row per saved shape (its cross deletes it and sets `reopen`), then
        "Import shape from file..." and "Export current shape...". */
    juce::PopupMenu buildShapeLibraryMenu (const std::vector<SavedShapeEntry>& entries, std::shared_ptr<bool> reopen);
    void handleShapeLibraryChoice (int result, const std::vector<SavedShapeEntry>& entries);
    /** The "+" button: saves the active canvas as the next numbered shape. */
    void writeShapeFile();
    /** Imports a wave file into the active canvas; false (with `fileMessage`) when it was refused. */
    bool importWaveFile (const juce::File& file);
    bool exportWaveFile (const juce::File& file);
    /** The export chooser's answer: as savePresetTo, for wave files. */
    void exportWaveTo (const juce::File& chosen);
    /** Asks whether the existing file may be replaced and runs `replace` when the user agrees; an
        OK / Cancel box unless a test puts its own answer in. */
    std::function<void (const juce::File& existing, std::function<void()> replace)> askToReplace;
    void applySavedShape (const SavedShapeEntry& entry);

    void selectShapeButton (int index);
    WaveformCanvas& activeCanvas();
    static int stepGridDivisions (int value, bool up);
    static int spinnerStep (const juce::MouseEvent& press, juce::Rectangle<int> spinner);
    void setActiveTab (int tab);

    struct PresetEntry
    {
        int id = 0;
        juce::String name, summary;
        juce::Path thumbnail;
        juce::File file; ///< what a press on the card loads, whatever the folder holds by then
    };
    void rebuildPresetPanel();
    void setPresetPanelOpen (bool open);

    /** The combo-box and menu look of the preset list and the saved-shape menu. */
    class HouseComboLnF : public glimmerkey::uikit::MenuFitLookAndFeel
    {
    public:
        explicit HouseComboLnF (const prefs::ThemeStore& themes);
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                           int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        /** The highlighted item takes the accent of the theme shown now. */
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;

    private:
        const prefs::ThemeStore& themes;
    };

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    /** The open preset panel lies above the canvases and buttons. */
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // State the parts of the dialog share (public for the owner's tests and the painting).
    int activeTab = 0;
    int selectedShape = 0;
    bool rowsSetByUser = false;
    bool speedAnchorEnabled = true;
    int speedAnchor = 0;
    bool perpMode = false;
    bool dragging = false;
    bool presetPanelOpen = false;
    juce::Rectangle<int> presetButtonBounds;
    std::vector<PresetEntry> presetEntries;
    float presetScroll = 0.0f;
    juce::Rectangle<int> presetPanelBounds;
    int separatorY = 0;
    std::array<juce::Rectangle<int>, 3> tabRects, anchorRects;
    juce::Rectangle<int> rowsSpinner, columnsSpinner;
    /** Why the last preset or wave file was refused; shown in the help line until the next file action. */
    juce::String fileMessage;

    // Children, in the order of construction.
    HouseComboLnF houseLook { themes };
    PitchPointSliderLookAndFeel sliderLook { themes };
    WaveformCanvas shapeCanvas { preferences, themes }, depthCanvas { preferences, themes }, speedCanvas { preferences, themes };
    std::array<WaveformIconButton, 8> shapeButtons = makeIconButtons<8> (themes);
    WaveformIconButton flipValuesButton { themes }, flipTimeButton { themes }, nudgeLeftButton { themes }, nudgeRightButton { themes };
    std::array<WaveformIconButton, 5> envelopeButtons = makeIconButtons<5> (themes);
    juce::Label nudgeLabel { "nudgeLabel", "Nudge:" }, flipLabel { "flipLabel", "Flip:" };
    juce::Label cyclesCaption { {}, "Cycles" }, cyclesBox;
    juce::Slider cyclesSlider;
    juce::Label depthCaption { {}, "Depth (st)" }, depthBox;
    juce::Slider depthSlider;
    juce::Label rateLabel;
    GlowButton applyButton, bakeButton, cancelButton, deleteButton, saveButton, savedButton, addShapeButton;
    juce::ComboBox presetBox;
    /** The value boxes' and tool labels' tips, shown inside the dialog in the dialogs' tip look. */
    VoridAzuze::TipLnF tipLook { preferences };
    juce::TooltipWindow tooltips { this, 700 };

private:
    void timerCallback() override;
    void applyRowsRule (double depthValue);
    void cyclesTyped();
    void depthTyped();
    void cyclesMoved();
    void depthMoved();
    double selectedSpeedValue() const;
    void nudge (int direction);
    void flipValues();
    void clearShapeHighlight();
    void attachCanvasCallbacks();
    bool pressPresetPanel (const juce::MouseEvent&);
    void writeAfterAsking (const juce::File& chosen, const juce::String& extension, std::function<void (const juce::File&)> write);
    void paintPresetPanel (juce::Graphics&);
    void drawSeparator (juce::Graphics&, int y) const;
    void drawGridSpinner (juce::Graphics&, juce::Rectangle<float> r, bool rowsIcon, int value) const;
    void paintTab (juce::Graphics&, juce::Rectangle<int> r, int index, juce::Colour colour, bool active, bool segment) const;

    /** Over the children while the preset panel is open: hands presses and the wheel to the dialog. */
    struct PanelShield : juce::Component
    {
        explicit PanelShield (LFODialog& owner) : dialog (owner) {}
        void mouseDown (const juce::MouseEvent& e) override { dialog.mouseDown (e.getEventRelativeTo (&dialog)); }
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& w) override
        {
            dialog.mouseWheelMove (e.getEventRelativeTo (&dialog), w);
        }
        LFODialog& dialog;
    };
    PanelShield panelShield { *this };
    juce::ComponentDragger dragger;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    std::unique_ptr<juce::FileChooser> chooser;
};

/** Skew that puts `mid` at the middle of a slider's track (JUCE's skew-from-midpoint rule). */
double lfoSliderSkew (double min, double max, double mid);
} // namespace glimmerkey::dialogs
