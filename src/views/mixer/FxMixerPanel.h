#pragma once

#include "views/mixer/FxMixerLayout.h"
#include "views/mixer/FxMixerScales.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace glimmerkey::hosting
{
class FxChainControls;
class HostedSynthControls;
class MidiGeneratorControls;
class PluginScannerControls;
} // namespace glimmerkey::hosting
namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs
class GenFloatWindow;
struct FxMixerView;

/** What the mixer reads and changes: the processor's effect chain, MIDI generator and hosted
    synth, and the few values of the processor it shows. Any may be missing (tests, a processor
    without them): the mixer then shows that part empty. */
struct FxMixerSources
{
    glimmerkey::hosting::FxChainControls* chain = nullptr;
    glimmerkey::hosting::MidiGeneratorControls* generator = nullptr;
    glimmerkey::hosting::HostedSynthControls* synth = nullptr;
    /** 0 off, 1 built-in synth, 2 sampler, 3 SoundFont player. */
    std::function<int()> instrumentMode;
    /** The processor plays in TRIGGER mode (the generator does not run then). */
    std::function<bool()> triggerMode;
    /** The magnitudes of the output's left and right channel over the last block (both 0 when
        unset), asked for on every timer tick. */
    std::function<std::pair<float, float>()> outputLevels;
    /** Recomputes the latency the processor reports (after every effect load). */
    std::function<void()> refreshLatency;
    /** The catalogue the effect picker offers (its effects column, then the unknown one). */
    /** The plug-in scanner, asked for only when the picker needs it: it is made on the message
        thread, which a host's window may not be built on. */
    std::function<glimmerkey::hosting::PluginScannerControls*()> scanner;
    /** Asks the user for a plug-in file or bundle folder ("*.vst3;*.clap") under a title
        ("Load Effect", "Load MIDI Generator"); the answer is empty when cancelled. */
    std::function<void (const juce::String& title, std::function<void (const juce::File&)>)> choosePluginFile;
    /** The macro parameter (0..127) that carries effect slot `slot`'s mix, binding the first free
        one as `slotName` + " Mix" when none does; -1 when every macro is taken. */
    std::function<int (int slot, const juce::String& slotName)> mapMixToMacro;
};

/** The floating effect mixer: title bar with "Mixer" and a close cross, the AUTOMATION row with
    the mapping strip's lent learn controls, the MIDI GEN row, the GEN strip of the instrument that
    feeds the chain, one to four effect strips and the MASTER fader with a stereo meter. It reads
    the chain's atomics on the message thread and follows the chain's changes with a 33 ms timer
    (size, meter ballistics, repaints). The owner talks back through the hooks; an unset hook does
    nothing. */
class FxMixerPanel : public juce::Component, private juce::Timer
{
public:
    class FxEditorFrame;
    class FxEditorWindow;
    class FxFloatHost;
    class FxPickerPopup;

    /** The mixer and its editors and pickers scale by `preferences` and paint in the skin `themes`
        holds; both outlive the panel. */
    FxMixerPanel (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);
    ~FxMixerPanel() override;

    /** Connects the mixer to what it shows and installs its callbacks on the chain and the
        generator (removed again by the next call and by the destructor). */
    void setSources (const FxMixerSources& sources);

    std::function<void()> onClose;
    std::function<void()> onInstrumentClicked;
    /** Automate macro parameter `parameterIndex` (0..127) in a CC lane; `laneName` may be empty. */
    std::function<void (int parameterIndex, const juce::String& laneName)> onAutomateMix;
    /** A control of the panel was moved by the user: a slot's MIX knob (target -2, `owner` the
        slot, named as its automation lane), or a control no host macro reaches (target -1: a
        slot's GAIN, the MASTER fader, the generator's gain). Parameter learn binds what moved. */
    std::function<void (int target, int owner, const juce::String& name)> onControlMoved;
    /** The panel was dragged to a new top-left corner, and the drag ended there. */
    std::function<void (juce::Point<int>)> onDragMoved;
    std::function<void (juce::Point<int>)> onDragEnded;
    /** The learn glow 0..1 while the strip learns, negative otherwise. */
    std::function<float()> glowStrength;

    int visibleStripCount() const;
    int preferredHeight() const;
    /** Recomputes every area at the current width and UI scale. */
    const FxMixerLayout& updateLayout();
    const FxMixerLayout& layout() const noexcept { return areas; }

    /** Lends the strip's learn controls (any may be null); the panel becomes their parent. */
    void lendAutomationWidgets (juce::Component* help, juce::Component* selector, juce::Component* clear, juce::TextButton* learn);
    void layoutAutomationWidgets();
    void releaseAutomationWidgets();

    /** Loads a plug-in file into effect slot 0..3 through the chain (the synth host's formats);
        the completion refreshes the latency and repaints, a failure leaves the slot as it was. */
    void loadEffectIntoSlot (int slot, const juce::File& file);
    /** Loads a plug-in file as the MIDI generator; a failure shows
        "MIDI GEN: could not load that plugin". */
    void loadMidiGenerator (const juce::File& file);

    /** The effect picker of a slot as it would open now (not shown): the catalogue's effects,
        then the plug-ins no deep scan has sorted; a pick loads into the slot, the browse row asks
        for a file. */
    std::unique_ptr<FxPickerPopup> makeEffectPicker (int slot);
    /** The MIDI generator picker as it would open now; a pick loads the generator. */
    std::unique_ptr<FxPickerPopup> makeMidiGeneratorPicker();

    //==============================================================================
    // Effect editors: docked in a frame over `frameHost`, or floating in a window of their own
    /** The component effect editor frames float in (the synth view); the mixer's parent when
        unset or hidden. */
    juce::Component* frameHost = nullptr;
    /** Brings slot 0..3's editor to the front, or makes it and docks it in a new frame. */
    void openSlotEditor (int slot);
    /** Docks an editor of slot `slot` in a new frame placed where it covers the least. */
    void showEditorInFrame (int slot, std::unique_ptr<juce::Component> editor);
    void closeEditorFrame (int slot);
    /** Moves slot's editor from its frame into a floating window, and back. */
    void popOutEditor (int slot);
    void redockEditor (int slot);
    FxEditorFrame* editorFrame (int slot) const noexcept;
    FxEditorWindow* editorWindow (int slot) const noexcept;
    /** The MIDI generator's editor in a window of its own. */
    void openMidiGenEditor();
    void closeMidiGenWindow();
    GenFloatWindow* midiGeneratorWindow() const noexcept { return midiGenWindow.get(); }

    /** The effect picker of slot 0..3 in a call-out box at its strip; the picked plug-in loads. */
    void openEffectPicker (int slot);
    /** The MIDI generators of the catalogue: names holding a generator keyword, files that
        exist, each path once. */
    juce::Array<std::pair<juce::String, juce::String>> midiGeneratorCandidates() const;

    /** The right-click menu of an occupied slot and the mix-automation menu, and their answers. */
    juce::PopupMenu slotMenu (int slot) const;
    void handleSlotMenu (int slot, int id);
    void automateMix (int slot);
    /** The slot's name as its mix lane and its learned controls show it ("FX 2" when it has none). */
    juce::String slotLaneName (int slot) const;

    /** "Slot n: X not found - kept, will re-save", shown for 12 s. */
    void showSlotMissingNotice (int slot, const juce::String& name);
    /** A one-line notice under the FX CHAIN heading, shown for 12 s. */
    void showNotice (const juce::String& text);
    const juce::String& getStatusText() const noexcept { return statusText; }
    /** The notice as the next paint draws it (empty once 12 s have passed). */
    juce::String visibleNotice() const;

    const fx_mixer_scales::Meter& meter() const noexcept { return meterState; }
    /** One step of the 33 ms timer (size, ballistics, repaints). */
    void tick();

    /** The window is closing: the mixer lets go of what it borrowed. */
    void windowClosing();
    bool hasSeenWindowClose() const noexcept { return closed; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override { tick(); }
    void removeCallbacks();
    juce::Point<int> pointerInParent (const juce::MouseEvent& e) const;
    FxMixerView readView() const;
    int revision() const;
    bool isOccupied (int slot) const;
    juce::AudioPluginInstance* slotPlugin (int slot) const;
    void exchangeHolders (int a, int b);
    void swapSlots (int a, int b);
    void setSlotGainFromX (float x);
    void refreshLatency();
    void showMidiGeneratorPicker();
    void launchPicker (std::unique_ptr<FxPickerPopup> popup, juce::Rectangle<float> area);
    void browseForPlugin (const juce::String& title, std::function<void (const juce::File&)> then);

    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    FxMixerSources sources;
    FxMixerLayout areas;
    juce::Component* learnHelpButton = nullptr;
    juce::Component* paramSelector = nullptr;
    juce::Component* clearButton = nullptr;
    juce::TextButton* learnButton = nullptr;
    int lastLayoutRevision = -1, lastPaintRevision = -1;
    juce::String statusText;
    juce::uint32 statusTime = 0;
    int hoverZone = 0, hoverSlot = -1;
    juce::Point<float> mouse { -1.0f, -1.0f };
    int dragMode = 1, dragSlot = -1, clickSlot = -1;
    juce::Point<int> dragStartMouse;
    float dragStartX = 0.0f, dragStartY = 0.0f, dragStartDb = 0.0f, dragStartMix = 1.0f;
    float wheelAccumulator = 0.0f;
    juce::uint32 wheelTime = 0;
    int wheelSlot = -1;
    std::array<std::unique_ptr<FxEditorWindow>, 4> editorWindows;
    std::array<std::unique_ptr<FxEditorFrame>, 4> editorFrames;
    std::unique_ptr<GenFloatWindow> midiGenWindow;
    std::unique_ptr<juce::Component> midiGenEditor;
    fx_mixer_scales::Meter meterState;
    bool closed = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FxMixerPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxMixerPanel)
};
