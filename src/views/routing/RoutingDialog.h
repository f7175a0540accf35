#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The "MIDI Settings" window over the whole editor: a dimmed backdrop and a centred panel with
    three tabs ("MPE & PITCH", "MIDI IN", "MIDI OUT") that it draws and hit-tests itself.

    It owns no settings: the owner fills the copies below before the first paint, and every click
    changes the copy and is reported at once through a callback; "Done" only closes. Every 100 ms
    it asks the owner to refresh the port lists and activity, then repaints. */
class RoutingDialog : public juce::Component, private juce::Timer
{
public:
    static constexpr int pageCount = 3;
    static constexpr int maxVisibleInputRows = 4;
    /** The rate choices of the hardware output, in button order (updates per second; 0: off). */
    static constexpr std::array<int, 5> rateChoices { 0, 32, 64, 128, 256 };
    /** Which value the bend-range chips and the range editor edit. */
    enum RangeRow
    {
        pitchWheelRow = 0,
        mpePerNoteRow = 1,
        globalWheelRow = 2
    };

    /** Scaled by `preferences` and painted in the skin `themes` holds; both outlive the dialog. */
    RoutingDialog (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);
    ~RoutingDialog() override;

    /** Shows a tab (clamped to 0..2) without calling `onTabChanged`. */
    void setPage (int page);
    int getPage() const noexcept { return currentTab; }
    static juce::String pageName (int page);

    //==============================================================================
    std::function<void()> onApply;
    std::function<void (const juce::String& name, bool enable)> onInputToggled;
    std::function<void (const juce::String& name)> onOutputChosen;
    std::function<void (bool on)> onPassthroughChanged;
    std::function<void (int rate)> onRateChanged;
    std::function<void()> onHostMuteChanged;
    std::function<void (bool on)> onPerNoteBendsChanged;
    std::function<void (int page)> onTabChanged;
    std::function<void()> onRefresh;
    std::function<void()> onClose;
    /** Shows the port menu anchored to an area of this window and hands its result on; empty:
        the framework's asynchronous pop-up. Tests put a presenter here that picks an item. */
    std::function<void (const juce::PopupMenu& menu, juce::Rectangle<int> anchor, std::function<void (int)> result)> presentMenu;

    /** The owner is going: the refresh stops and every callback but `onClose` is dropped. */
    void stopCallingBack();

    //==============================================================================
    // Settings copies, filled by the owner.
    int outputMode = 0;
    int mpeBendRange = 48;
    bool globalWheelEnabled = false;
    int globalWheelRange = 2;
    bool multiChannelOut = false;
    int multiChannelLow = 1, multiChannelHigh = 8;
    int pitchWheelRange = 12;
    bool hostMidiMuted = false;
    int outputRate = 0;
    bool passthrough = false;
    bool perNoteBends = false;

    // Ports and activity, filled by the owner's refresh (names in the system's order).
    juce::StringArray inputNames, enabledInputs, failedInputs, outputNames;
    std::vector<int> inputNoteAgeMs, inputAnyAgeMs; ///< per input name; -1: no time stamp
    int newInputIndex = -1;
    juce::uint32 newInputTime = 0;
    juce::String outputName;
    bool outputOpenFailed = false;
    bool echoDetected = false;
    bool hostSuspended = false;

    // Set by the owner at open.
    bool showHostSection = false;
    bool showPerNoteBends = false;

    // Window state.
    int inputScroll = 0;
    int visibleInputRows = 0;
    float contentHeight = 0.0f;
    float scrollOffset = 0.0f;
    bool scrollable = false;
    int editingRange = -1;
    juce::String editText;

    //==============================================================================
    /** Where each widget was drawn by the last paint; a widget that is not on screen has an
        empty area and cannot be hit. */
    struct HitAreas
    {
        juce::Rectangle<float> panel, close, done;
        std::array<juce::Rectangle<float>, pageCount> tabs;
        // MIDI IN and MIDI OUT
        juce::Rectangle<float> dawCard, passthroughCard, perNoteCard, portBox, inputList;
        std::array<juce::Rectangle<float>, rateChoices.size()> rates;
        std::vector<std::pair<int, juce::Rectangle<float>>> inputRows; ///< (index into inputNames, area)
        // MPE & PITCH: chips per range row (four presets, then the custom chip)
        std::array<juce::Rectangle<float>, 2> modes;
        std::array<std::array<juce::Rectangle<float>, 5>, 3> chips;
        juce::Rectangle<float> wheelSwitch, multiSwitch;
        std::array<juce::Rectangle<float>, 4> steppers; ///< low -, low +, high -, high +
        // The bend-range editor
        juce::Rectangle<float> editorCard, editorApply, editorCancel;
    };
    /** The areas where they show in the window (the panel scaled down to fit included). */
    const HitAreas& hitAreas() const;
    /** How much the panel is scaled down to fit the window (1 while it fits at full size). */
    float fitScale() const noexcept { return shownScale; }

    /** The status text, its colour and whether the LED glows, of an input row. */
    struct InputStatus
    {
        juce::String text;
        juce::Colour colour;
        bool glow = false;
    };
    static InputStatus inputStatus (bool failed, bool enabled, int noteAgeMs, int anyAgeMs, juce::Colour accent);

    static const std::array<int, 4>& presetsFor (int row);
    static juce::String rangeTitle (int row);
    static juce::String rangeDescription (int row);
    /** The custom chip's text: "Custom" while the value is one of the row's presets. */
    static juce::String customChipText (int row, int value);
    int rangeValue (int row) const noexcept;

    /** The bend-range editor: opened on a row with its current value, applied (Return, "Apply")
        or closed without change (Escape, "Cancel", a press outside its card). */
    void openRangeEditor (int row);
    void applyRangeEditor();
    void closeRangeEditor();

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void timerCallback() override;
    void close();
    void applied();
    float scale() const;
    juce::Colour accent() const;

    // Tab contents: each draws at the running y cursor and sets its own hit areas.
    float paintMpeTab (juce::Graphics& g, float x, float y, float width);
    void paintChipRow (juce::Graphics& g, int row, float x, float y);
    void paintRangeEditor (juce::Graphics& g);
    float paintInputTab (juce::Graphics& g, float x, float y, float width);
    float paintOutputTab (juce::Graphics& g, float x, float y, float width);
    float paintHeading (juce::Graphics& g, const juce::String& title, float x, float y, float width, bool first);
    void paintToggleCard (juce::Graphics& g, juce::Rectangle<float> card, const juce::String& label,
                          const juce::String& description, bool on);

    bool pressTabWidget (juce::Point<float> at);
    bool pressMpeWidget (juce::Point<float> at);
    void pressEditor (juce::Point<float> at);
    void showPortMenu();
    bool isOverAnyHitArea (juce::Point<float> at) const;

    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    int currentTab = 0;
    /** Where the last paint drew each widget, at the panel's full size (before `shownScale`). */
    HitAreas hits;
    /** `hits` as they show in the window, refreshed by each hitAreas() call. */
    mutable HitAreas shownHits;
    /** The pointer, at the panel's full size. */
    juce::Point<float> mouse { -1.0f, -1.0f };
    float shownScale = 1.0f;
    /** A point of the window at the panel's full size. */
    juce::Point<float> atFullSize (juce::Point<float> inWindow) const noexcept { return inWindow / shownScale; }
    std::shared_ptr<RoutingDialog*> alive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingDialog)
};
