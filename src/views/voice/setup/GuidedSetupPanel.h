#pragma once

#include "views/voice/VoiceTabParts.h"
#include "views/voice/setup/GuidedSetupView.h"
#include "voice/setup/GuidedSetup.h"
#include "voice/setup/LatencyTest.h"

#include <memory>

namespace glimmerkey::views
{
/** The CAL tab's guided setup and round-trip test: the setup with its view, the take button of the
    open stage (record and stop), REDO, RESET ALL of the vowel holds, SAVE of the calibration as a
    profile (through the tab's profile controls), and the "Measure round-trip (beep)" button with
    its label. Wires both to the window through the panel's context. */
class GuidedSetupPanel
{
public:
    explicit GuidedSetupPanel (VoiceTabBuild& b);
    ~GuidedSetupPanel();

    std::vector<juce::Component*> controls();
    /** One timer tick: the setup, the latency test and the take pad's state. */
    void tick();
    /** START GUIDED SETUP / EXIT. */
    void toggleRunning();
    void reset();
    /** Refreshes the open stage's take buttons (record and REDO). */
    void updateTakePads();
    /** The vowel span drawn under the trigger card on the VOWELS stage; empty on other stages. */
    juce::String vowelSpanLine();

    voice::GuidedSetup& setup() { return *guided; }
    voice::LatencyTest& latency() { return *latencyTest; }
    voice::VoiceProfile& profile();

    GuidedSetupView* view() { return setupView.get(); }
    juce::TextButton record, redo, clearHolds, save, measure;
    juce::Label latencyLabel;
    /** SAVE: the tab's one save of the profile under a chosen name. */
    std::function<void()> onSave;
    /** Before the setup opens, closes or ends a stage: the panel fits its height afresh. */
    std::function<void()> onRefit;
    /** After the setup kept the profile as the current one (a finished stage, RESET). */
    std::function<void()> onProfileKept;
    /** Runs once after `ms` on the message thread while the panel lives (the beep's note-off). */
    std::function<void (int ms, std::function<void()>)> callAfter;

private:
    VoicePanelContext& ctx;
    juce::Component& panel;
    voice::VoiceProfile ownProfile;
    std::shared_ptr<voice::GuidedSetup> guided;
    std::unique_ptr<voice::LatencyTest> latencyTest;
    std::unique_ptr<GuidedSetupView> setupView;
    std::unique_ptr<juce::FileChooser> chooser;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    uint64_t lastBusWrites = 0;
    int quietBusTicks = 0;
    /** Whether the last layout gave the source note its line. */
    bool sourceNoteLaidOut = false;
};
} // namespace glimmerkey::views
