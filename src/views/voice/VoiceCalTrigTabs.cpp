/*
 * Builds, places and refreshes the calibration controls, with the guided setup and the profile row
 * wired to each other. build() creates the setup panel and connects the callbacks, placeBody()
 * positions the parts, and tick() copies running state into button and label texts. Measuring and
 * placing both go through CalTabGeometry::compute with geometryInputs(), which keeps the reported
 * height in step with the layout. neededHeight() has no area of its own, so it relies on the width
 * and scale that the last placeBody() left behind. Until build() has run, setup is null, and the
 * layout and tick code checks for that.
 */
#include "views/voice/VoiceCalTrigTabs.h"

#include "views/voice/VoicePanelLayout.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/profile/CalibrationControls.h"
#include "voice/profile/VoiceProfile.h"

#include <algorithm>

namespace glimmerkey::views
{
void VoiceCalTab::build (VoiceTabBuild& b)
{
    // The context is kept by address, so it has to outlive this tab.
    ctx = &b.ctx;
    b.button (guidedSetup, "START GUIDED SETUP", "Walks the three measurements in order, one step at a time. Every take applies itself; nothing else to "
                                                      "decide until it is done.");
    setup = std::make_unique<GuidedSetupPanel> (b);
    guidedSetup.onClick = [this] { setup->toggleRunning(); };
    // A setup can already be running when the panel is built, so the button must not start out
    // offering to start it.
    if (setup->setup().isRunning())
        guidedSetup.setButtonText ("EXIT");
    profiles.build (b, calibrator);
    // The profile row's RESET brings the whole tab back to its first look, the guided setup too.
    profiles.onReset = [this] { setup->reset(); };
    // One save path for the profile: the setup's SAVE is the profile row's SAVE AS, and what the
    // setup keeps shows in the list and the status line at once.
    setup->onSave = [this] { profiles.saveProfileAs(); };
    // Rebuilds the menu and the status line at once, without waiting for the next tick.
    setup->onProfileKept = [this] {
        profiles.rebuildProfileMenu();
        profiles.updateCalibrationStatus();
    };
    configureCaption (b.panel, step, {});
    configureCaption (b.panel, instruction, {});
    instruction.setFont (instruction.getFont().withHeight (11.0f));
    // The view gets the same inputs that placeBody() uses, so both work from one state of the
    // setup and the profile row.
    setup->view()->geometryInputs = [this] { return geometryInputs(); };
}

// Setup's own inputs are assigned over the whole struct, so that step has to come first; a field
// filled in before it would be lost. Without a setup the struct keeps its defaults, apart from the
// status line and the button widths.
CalTabGeometry::Inputs VoiceCalTab::geometryInputs()
{
    CalTabGeometry::Inputs in;
    if (setup != nullptr)
    {
        in = setup->view()->setupInputs();
        // The vowel check is evaluated only while stage 2 is open; at any other stage the flag is
        // false.
        in.vowelsComplete = in.openStage == 2 && voice::vowelCalibrationComplete (setup->profile());
    }
    in.statusLine = profiles.status.getText().isNotEmpty();
    in.saveAsWidth = textButtonWidth (profiles.saveAs, 48);
    in.scanWidth = textButtonWidth (profiles.scan, 46);
    in.resetWidth = textButtonWidth (profiles.reset, 50);
    return in;
}

// These numbers repeat the strides placeBody() takes below the geometry's bottom: gap 8, CALIBRATE
// row 24, gap 6, latency row 26, together 64. A running calibration adds 22 for the step and 40
// for the instruction, giving 126. Change both places together.
int VoiceCalTab::extrasHeight() const
{
    const bool calibrating = calibrator != nullptr && calibrator->isRunning();
    return 8 + 24 + 6 + 26 + (calibrating ? 22 + 40 : 0);
}

// The probe area is 10000 high so that height does not limit the result. Before the first layout
// the width is 436 and the scale 1.
int VoiceCalTab::neededHeight()
{
    const auto g = CalTabGeometry::compute ({ 0, 0, lastBodyWidth, 10000 }, lastScale, geometryInputs());
    return g.neededHeight + extrasHeight();
}

// Consumes the area from the top and returns the pixels used, gaps included. Controls are not
// moved here; each is recorded in the layout with its rectangle.
int VoiceCalTab::placeBody (juce::Rectangle<int> area, float sc, VoicePanelLayout& l)
{
    const auto S = [sc] (float n) { return VoicePanelLayout::s (sc, n); };
    const auto place = [&l] (juce::Component& c, juce::Rectangle<int> r) { l.placed.push_back ({ &c, r }); };
    lastBodyWidth = area.getWidth();
    lastScale = sc;
    const int top = area.getY();
    const auto g = CalTabGeometry::compute (area, sc, geometryInputs());
    place (guidedSetup, g.setupButton);
    place (profiles.status, g.statusLine);
    if (setup != nullptr)
    {
        // The view paints the stages under the buttons the geometry gives it.
        place (*setup->view(), area.withHeight (g.bottom - top));
        place (setup->record, g.takeButton);
        place (setup->redo, g.action);
        place (setup->clearHolds, g.resetAll);
    }
    place (profiles.selector, g.profileCombo);
    place (profiles.saveAs, g.saveAs);
    place (profiles.scan, g.scan);
    place (profiles.reset, g.reset);

    area.setTop (g.bottom + S (8));
    auto row = area.removeFromTop (S (24));
    place (profiles.calibrate, row.removeFromLeft (S (92)));
    row.removeFromLeft (S (6));
    place (profiles.formantScale, row.removeFromLeft (S (48)));
    if (setup != nullptr)
    {
        row.removeFromLeft (S (6));
        place (setup->save, row.removeFromLeft (S (70)));
        area.removeFromTop (S (6));
        auto latency = area.removeFromTop (S (26));
        place (setup->measure, latency.removeFromLeft (std::min (S (190), latency.getWidth())));
        latency.removeFromLeft (S (6));
        place (setup->latencyLabel, latency);
    }
    // When no calibration runs, both labels get empty rectangles and take no height, which is the
    // same condition extrasHeight() uses.
    const bool calibrating = calibrator != nullptr && calibrator->isRunning();
    place (step, calibrating ? area.removeFromTop (S (22)) : juce::Rectangle<int>());
    place (instruction, calibrating ? area.removeFromTop (S (40)) : juce::Rectangle<int>());
    return area.getY() - top;
}

void VoiceCalTab::tick()
{
    profiles.tick();
    if (setup != nullptr)
    {
        setup->tick();
        // The setup's state is polled here as well as read in build(), so the button follows a
        // start or end however it came about. Texts are compared before being set, which spares a
        // repaint on ticks where nothing changed.
        const juce::String button = setup->setup().isRunning() ? "EXIT" : "START GUIDED SETUP";
        if (guidedSetup.getButtonText() != button)
            guidedSetup.setButtonText (button);
    }
    if (calibrator == nullptr)
        return;
    const bool running = calibrator->isRunning();
    // Once the calibration stops, the text is empty, which clears the last step from the label.
    const auto stepText = running ? calibrator->stepText() : juce::String();
    if (step.getText() != stepText)
        step.setText (stepText, juce::dontSendNotification);
    const auto instructionText = running ? calibrator->instructionText() : juce::String();
    if (instruction.getText() != instructionText)
        instruction.setText (instructionText, juce::dontSendNotification);
    if (! running && turnedInputOn && ctx->setVoiceInputEnabled)
    {
        ctx->setVoiceInputEnabled (false);
        turnedInputOn = false;
    }
}

std::vector<VoicePanelRow> VoiceCalTab::rows()
{
    VoicePanelRow body;
    // The closure holds this tab by pointer, so the rows must not be used after the tab is gone.
    body.place = [this] (juce::Rectangle<int> area, float sc, VoicePanelLayout& l) { return placeBody (area, sc, l); };
    return { body };
}

std::vector<juce::Component*> VoiceCalTab::controls()
{
    auto c = profiles.controls();
    c.insert (c.end(), { &guidedSetup, &step, &instruction });
    if (setup != nullptr)
        for (auto* part : setup->controls())
            c.push_back (part);
    return c;
}

} // namespace glimmerkey::views
