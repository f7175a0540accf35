/*
 * Runs the profile row of the voice panel: choosing, saving, rescanning and resetting voice
 * profiles, starting the calibration wizard and editing the formant scale. `build` must come
 * first, as it stores the context, panel and wizard pointers that the handlers use. Actions change
 * the profile held by the profile service, after which the menu and status line are rebuilt from
 * it. The wizard is polled: `tick` picks up a finished measurement, applies and saves it, and
 * keeps the status current while a run lasts.
 */
#include "views/voice/profiles/VoiceProfileControls.h"

#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/profile/CalibrationControls.h"
#include "voice/profile/VoiceProfileService.h"
#include "voice/profile/VoiceProfileStore.h"

namespace glimmerkey::views
{
// The context and panel are kept as plain pointers and must outlive the use of these controls.
// `wizard` may be null; the calibrate button then only shows a notice. The menu and status are
// filled last, when the widgets they write to are set up.
void VoiceProfileControls::build (VoiceTabBuild& b, voice::CalibrationControls* wizard)
{
    ctx = &b.ctx;
    panel = &b.panel;
    calibrator = wizard;
    b.combo (selector, {}, 1, 0,
             "Whose voice the jaw/tongue axes are scaled to. Factory entries are published population averages - a reasonable "
             "start, and a sanity reference. Calibrating measures YOUR mouth, which is always better.");
    selector.setTextWhenNothingSelected ("Calibration...");
    selector.onChange = [this] { chooseProfile (selector.getSelectedId()); };
    b.button (saveAs, "SAVE AS",
              "Save this calibration, choosing the name in the profiles folder - keep the name to overwrite, type a new one to add. "
              "Profiles are ordinary files; rename or delete them there, then SCAN.");
    saveAs.onClick = [this] { saveProfileAs(); };
    b.button (scan, "SCAN", "Re-read the profiles folder. Use after adding, renaming or deleting files there yourself.");
    scan.onClick = [this] { rebuildProfileMenu(); };
    b.button (reset, "RESET",
              "Clear every measurement and start over, exactly as this tab looks the first time it is opened. Your SAVED profiles "
              "are not touched - they stay in the folder and in the list, so pick one to come back.");
    reset.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffef4444));
    reset.onClick = [this] { resetCalibration(); };
    b.button (calibrate, "CALIBRATE", "Measures your formant range: the room first, then each vowel held when asked.");
    calibrate.onClick = [this] { toggleCalibration(); };
    for (auto* button : { &saveAs, &scan, &reset, &calibrate })
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The false argument sets the text without sending a change notification.
    formantScale.setText (juce::String (b.ctx.engine.liveSettings().formantScale.load(), 2), false);
    formantScale.setInputRestrictions (8);
    formantScale.setTooltip ("Formant scale, 0.25 to 4: how far the vowel analysis stretches your formants. Return commits.");
    formantScale.onReturnKey = [this] { commitFormantScale(); };
    formantScale.onFocusLost = [this] { commitFormantScale(); };
    // Escape drops the typed text and shows the live value again.
    formantScale.onEscapeKey = [this] {
        formantScale.setText (juce::String (ctx->engine.liveSettings().formantScale.load(), 2), false);
    };
    b.panel.addAndMakeVisible (formantScale);
    configureCaption (b.panel, status, {});
    status.setFont (status.getFont().withHeight (11.0f));
    rebuildProfileMenu();
    updateCalibrationStatus();
}

// These point at members, so the list is valid only while this object lives.
std::vector<juce::Component*> VoiceProfileControls::controls()
{
    return { &selector, &saveAs, &scan, &reset, &calibrate, &formantScale, &status };
}

void VoiceProfileControls::commitFormantScale()
{
    if (ctx == nullptr)
        return;
    // The parsed number is stored and then written back with two decimals, so the box shows what
    // was taken rather than what was typed. The panel is repainted after the engine holds the new
    // value.
    const float scale = voice::parseFormantScale (formantScale.getText());
    ctx->engine.liveSettings().formantScale.exchange (scale);
    formantScale.setText (juce::String (scale, 2), false);
    updateCalibrationStatus();
    if (panel != nullptr)
        panel->repaint();
}

void VoiceProfileControls::rebuildProfileMenu()
{
    // Saved profiles are identified in the menu by their index in this list, so list and menu must
    // be renewed together; otherwise a pick could load another file.
    savedNames = voice::VoiceProfileStore::listVoiceProfiles();
    const auto name = ctx != nullptr && ctx->profiles != nullptr ? ctx->profiles->profile.name : juce::String();
    const auto menu = voice::buildProfileMenu (savedNames, name);
    selector.clear (juce::dontSendNotification);
    using Kind = voice::ProfileMenuItem::Kind;
    for (const auto& item : menu.items)
    {
        if (item.kind == Kind::heading)
            selector.addSectionHeading (item.text);
        else if (item.kind == Kind::separator)
            selector.addSeparator();
        else
            selector.addItem (item.text, item.id);
    }
    // Set silently, as are the clearing above and the status text: a notification would run
    // chooseProfile, which calls this method again.
    selector.setSelectedId (menu.selectedId, juce::dontSendNotification);
}

void VoiceProfileControls::chooseProfile (int id)
{
    // Id 0 means that nothing is selected.
    if (id < 1 || ctx == nullptr || ctx->profiles == nullptr)
        return;
    auto& service = *ctx->profiles;
    // Ids from 100 up are saved profiles, so 102 is savedNames[2]; lower ids are the built-in
    // typical voices, capped at their count.
    if (id >= 100)
    {
        // A profile that can no longer be read leaves the current one as it was.
        const int index = id - 100;
        if (index < savedNames.size())
            service.loadVoiceProfile (savedNames[index]);
    }
    else
        service.selectTypicalVoice (std::min (id, voice::VoiceProfileStore::typicalVoiceCount));
    // Rebuilt even after a failed load, which puts the selection back on the profile that is
    // really current.
    rebuildProfileMenu();
    if (onProfileApplied)
        onProfileApplied();
    updateCalibrationStatus();
}

void VoiceProfileControls::saveProfileAs()
{
    if (ctx == nullptr || ctx->profiles == nullptr)
        return;
    // A profile without a name is offered one made from the current time. The time has no colon
    // because Windows does not allow one in a file name.
    auto name = ctx->profiles->profile.name.trim();
    if (name.isEmpty())
        name = "Voice " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H%M");
    const auto initial = voice::VoiceProfileStore::voiceProfileFolder().getChildFile (name + ".gvc");
    // The answer can arrive long after this method has returned. The safe pointer turns null when
    // the panel is deleted, and the answer is then ignored; since `this` is guarded only through
    // the panel, this object must live at least as long.
    auto finish = [safe = juce::Component::SafePointer<juce::Component> (panel), this] (const juce::File& chosen) {
        if (safe != nullptr)
            finishSaveProfileAs (chosen);
    };
    // When set, this callback takes the place of the native file dialog and is handed the same
    // completion function.
    if (presentSaveChooser)
    {
        presentSaveChooser (initial, std::move (finish));
        return;
    }
    // A new chooser replaces the previous one; profiles always go to the profiles folder, so
    // the name chosen is what counts and there is nothing to warn about overwriting here.
    chooser = std::make_unique<juce::FileChooser> ("Save calibration", initial, "*.gvc;*.xml");
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                          [finish] (const juce::FileChooser& fc) { finish (fc.getResult()); });
}

void VoiceProfileControls::finishSaveProfileAs (const juce::File& chosen)
{
    if (ctx == nullptr || ctx->profiles == nullptr)
        return;
    // An empty file is what the chooser returns on cancel.
    if (chosen == juce::File())
    {
        ctx->warn ("Not saved", "SAVE at the bottom keeps this calibration as a profile whenever you want.");
        return;
    }
    auto& service = *ctx->profiles;
    const auto chosenName = chosen.getFileNameWithoutExtension();
    // Only the bare name is passed on, without folder or extension. On failure the menu and status
    // stay as they were.
    if (! service.saveVoiceProfileAs (chosenName))
    {
        ctx->warn ("Profile not saved", service.lastError());
        return;
    }
    rebuildProfileMenu();
    updateCalibrationStatus();
    // The banner names the profile as it was typed; the file carries the name made legal.
    ctx->warn ("Profile saved", chosenName);
}

void VoiceProfileControls::resetCalibration()
{
    // A running measurement is stopped first, so the reset does not happen underneath it.
    if (calibrator != nullptr && calibrator->isRunning())
        calibrator->cancel();
    if (onReset)
    {
        // The guided setup clears every measurement with the profile: it applies and keeps the
        // fresh profile and says so, once.
        onReset();
    }
    else if (ctx != nullptr && ctx->profiles != nullptr)
    {
        ctx->profiles->resetVoiceProfile();
        ctx->warn ("Calibration cleared", "Back to a first-run setup. Saved profiles are still in the list.");
    }
    if (ctx == nullptr)
        return;
    // Done for both ways of resetting, so the menu and status show the fresh profile before the
    // listeners are told.
    rebuildProfileMenu();
    updateCalibrationStatus();
    if (onProfileApplied)
        onProfileApplied();
}

void VoiceProfileControls::toggleCalibration()
{
    if (calibrator == nullptr)
    {
        if (ctx != nullptr)
            ctx->warn ("Calibration unavailable", "This window has no calibration to run.");
        return;
    }
    // The same button starts and stops, depending on whether the wizard is running.
    if (calibrator->isRunning())
        calibrator->cancel();
    else
    {
        calibrator->start();
        // The stall watch takes the present frame count as its starting point, so an earlier run
        // does not count against this one.
        stall.reset (calibrator->framesMeasured());
    }
    updateCalibrationStatus();
}

void VoiceProfileControls::updateCalibrationStatus()
{
    const bool running = calibrator != nullptr && calibrator->isRunning();
    // An empty profile stands in when there is no service, so the status text can be built without
    // a special case.
    const voice::VoiceProfile none;
    const auto& profile = ctx != nullptr && ctx->profiles != nullptr ? ctx->profiles->profile : none;
    const auto text = voice::calibrationStatus (profile, running, running ? calibrator->stepText() : juce::String(), stall.ticks());
    // Texts are set only when they differ, since this runs on every tick during a calibration.
    if (calibrate.getButtonText() != text.button)
        calibrate.setButtonText (text.button);
    if (status.getText() != text.line)
        status.setText (text.line, juce::dontSendNotification);
}

void VoiceProfileControls::tick()
{
    if (calibrator == nullptr)
        return;
    const bool running = calibrator->isRunning();
    stall.tick (running, calibrator->framesMeasured());
    // Asked only once the wizard has stopped. The current profile is passed as the place for the
    // result, so a true answer means it has already been replaced.
    if (! running && ctx != nullptr && ctx->profiles != nullptr && calibrator->takeMeasuredProfile (ctx->profiles->profile))
    {
        // The wizard measured a profile: it becomes the current one, applied and kept.
        auto& service = *ctx->profiles;
        // Named before saving, so that the profile is not stored without a name.
        if (service.profile.name.trim().isEmpty())
            service.profile.name = "My Voice";
        service.applyVoiceProfile();
        service.saveCurrentVoiceProfile();
        rebuildProfileMenu();
        if (onProfileApplied)
            onProfileApplied();
    }
    // The second condition gives one more update on the first tick after a run ends; without it
    // the line would keep showing the last step.
    if (running || wizardWasRunning)
        updateCalibrationStatus();
    wizardWasRunning = running;
}
} // namespace glimmerkey::views
