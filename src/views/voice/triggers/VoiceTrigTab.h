#pragma once

#include "views/voice/VoiceTabParts.h"
#include "views/voice/triggers/TriggerCard.h"
#include "voice/triggers/TriggerTeacher.h"

#include <array>
#include <functional>
#include <memory>

namespace glimmerkey::views
{
/** TRIG: percussive trigger pads. The master switch and identity speed, the pad card (teaching,
    pads, takes), the selected pad's editors (name, note, velocity from the hit, guard, type,
    cut-self, sample, CLEAR, DELETE) and the kit files (LOAD KIT, SAVE KIT: left click saves over
    the open kit, right click saves as). The pads live in the window's voice state, so a rebuilt
    panel finds them again. */
class VoiceTrigTab : public VoiceTab
{
public:
    /** The notes the note selector offers. */
    static constexpr int lowestTriggerNote = 24, highestTriggerNote = 84;

    VoiceTrigTab();
    ~VoiceTrigTab() override;

    void build (VoiceTabBuild& b) override;
    std::vector<VoicePanelRow> rows() override;
    std::vector<juce::Component*> controls() override;
    int neededHeight() override;
    void tick() override;
    /** Shows the card and the editors only while the tab shows and the switch is on. */
    void updateVisibility (bool tabShown);

    /** Rebuilds and publishes the detector table from the pads. */
    void computeTriggerFeatures();
    /** Refreshes the selected pad's editors (without notifications). */
    void updateSampleSlot();
    void updateCaptureButton();
    void updateKitNameLabel();
    /** Replaces every pad by the kit's (nothing happens for a file that is not a readable kit). */
    bool loadKit (const juce::File& file);
    /** Writes the kit; false (with a banner) when it could not be written. */
    bool writeKitFile (const juce::File& chosen, bool replaceExtension);
    /** SAVE KIT: over the open kit when its folder exists and it is not a factory kit, else save-as. */
    void saveKit();
    void saveKitAs();
    void openLoadKitChooser();
    /** A file dropped at `panelPoint` (panel coordinates) on one of the card's pads becomes that
        pad's sample and selects it; on the SMP button, the selected pad's. False when it lands
        elsewhere (the panel then plays it as the input). */
    bool dropSample (juce::Component& panel, juce::Point<int> panelPoint, const juce::String& path);
    /** Where a pad's sample comes from: the user's choice (the pad takes the path once the file
        loads, and a file that does not is said) or the pads' own (a kit, a panel made again: the
        path stays, and a slot whose file does not load plays nothing). */
    enum class PadSampleSource
    {
        chosen,
        restored
    };
    /** Loads a pad's sample, away from the message thread when the window reads pad files (the
        pad shows "Loading" and keeps what it had until then); false, with `problem` (when given)
        saying why, when the file is refused at once (or, read here, does not decode). */
    bool loadTriggerSample (int index, const juce::String& path, PadSampleSource source, juce::String* problem = nullptr);
    /** After the pads were replaced or one was removed: every one-shot slot plays its own pad's
        sample again, and a slot whose pad has none (or no pad) plays nothing. */
    void reloadPadSamples();

    voice::TriggerTeacher& teacher() { return *teaching; }
    TriggerPadState& padState() { return ctx->state.triggerPads; }

    juce::ToggleButton active;
    juce::ComboBox identitySpeed;
    juce::Label notice;
    std::unique_ptr<TriggerCard> card;
    juce::TextEditor nameEditor;
    juce::ComboBox noteSelector, typeSelector;
    juce::ToggleButton velocityFromHit, cutSelf;
    juce::Slider guard;
    /** SAVE KIT: tells a right click (save as a new kit) from a left one by the click's own
        buttons; the current modifiers no longer hold the released button when the click lands. */
    struct KitSaveButton : juce::TextButton
    {
        std::function<void (bool asNewKit)> onSave;
        void clicked (const juce::ModifierKeys& mods) override
        {
            if (onSave)
                onSave (mods.isPopupMenu());
        }
    };

    juce::TextButton sampleButton, deletePad, clearPad, loadKitButton;
    KitSaveButton saveKitButton;
    juce::Label kitName;
    /** The two cards' captions: what the pad listens for, and what it plays. */
    juce::Label inputGroup, outputGroup;
    /** The status text the card shows: the last decision's figures (starting "FIRED" when a pad
        fired) and, below, the hint of what to change. */
    juce::String status;
    /** GUARD's right-click: the engine measures the next two hits and the guard follows them. */
    void armGuardFromHits();
    /** Consumes the engine's guard measurement: a gap sets the selected pad's guard, a miss says so. */
    void takeGuardResult();
    /** Where each decision is logged ("trig_diag.log" in the user's data folder). */
    juce::File diagnosticLog;

private:
    /** The pad grid's cells: every pad, "+", and "+ REJECT" while no pad rejects (at most 8). */
    int gridCells() const;
    /** The pad grid, the title line, the name row, the takes and sample cards and the kit row. */
    int placeBody (juce::Rectangle<int> area, float scale, VoicePanelLayout& layout);

    struct GuardPress : juce::MouseListener
    {
        explicit GuardPress (VoiceTrigTab& t) : tab (t) {}
        void mouseDown (const juce::MouseEvent& e) override;
        VoiceTrigTab& tab;
    };

    void readLiveDecision();
    /** The kit choosers: the window's presenter when it has one, else the system's chooser. */
    void chooseKitFile (const juce::String& title, const juce::File& start, bool forSaving,
                        std::function<void (const juce::File&)> answer);
    /** After pads were added, removed or replaced: the grid grows or shrinks to show every pad and
        its "+" slots, so the panel lays out again when the grid laid out last no longer fits them. */
    void relayoutForPadCount();
    void editSelected (const std::function<void (voice::VoiceTrigger&)>& edit);
    /** A pad's load has ended (on the message thread). */
    void padSampleArrived (int index, const juce::String& path, PadSampleSource source, const voice::TriggerSampleLoad& load);
    /** The file each one-shot slot is loading (empty: none). */
    std::array<juce::String, 8> loadingPaths;

    VoicePanelContext* ctx = nullptr;
    juce::Component* panelComponent = nullptr;
    /** The grid's cell count at the last layout. */
    int laidOutCells = -1;
    std::unique_ptr<voice::TriggerTeacher> teaching;
    std::unique_ptr<juce::FileChooser> chooser;
    int lastHitCounter = 0;
    /** The selected pad's take count the card last drew (-1: no pad). */
    int shownTakes = -1;
    uint32_t lastDecision = 0;
    GuardPress guardPress { *this };
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
} // namespace glimmerkey::views
