/*
 * Runs the voice panel's trigger tab on top of the pad state the window keeps, so pads, selection
 * and open kit outlast the tab. Edits flow one way through editSelected into the selected pad and,
 * except for its name, on to the engine through computeTriggerFeatures; updateSampleSlot carries
 * the pad's values back into the editors. Samples may load later than they are asked for, so both
 * ways of loading end in padSampleArrived. The tick captures takes, collects a measured guard and
 * shows the detector's latest decision. The build step has to come first, because it sets the
 * context and makes the teacher and card the other methods use.
 */
#include "views/voice/triggers/VoiceTrigTab.h"

#include "platform/AppFolders.h"
#include "platform/FileChooserPresenter.h"
#include "uikit/UiFonts.h"
#include "views/voice/VoicePanelLayout.h"
#include "voice/engine/TriggerDetector.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/recorder/VoiceInputControls.h"
#include "voice/setup/GuidedSetup.h"
#include "voice/triggers/DrumKitFile.h"
#include "voice/triggers/TriggerSample.h"
#include "voice/triggers/TriggerDiagnostics.h"
#include "voice/triggers/TriggerTable.h"
#include "uikit/MenuPlacement.h"

#include <algorithm>
#include <utility>

namespace glimmerkey::views
{
VoiceTrigTab::VoiceTrigTab() = default;

// Writes the selection back to the window's pad state and clears the engine's teaching flag, which
// tick would otherwise keep up to date. The null checks cover a tab that was destroyed before
// build ran. Dialog, menu and sample callbacks that answer later hold a weak pointer to alive,
// which expires with the tab.
VoiceTrigTab::~VoiceTrigTab()
{
    *alive = false;
    // build registered guardPress on the knob, so it is taken off before the tab's members go.
    // JUCE ignores the call when the listener was not registered.
    guard.removeMouseListener (&guardPress);
    if (teaching != nullptr && ctx != nullptr)
    {
        padState().selected = teaching->selectedIndex();
        ctx->engine.liveSettings().triggerTeaching.store (false);
    }
}

void VoiceTrigTab::build (VoiceTabBuild& b)
{
    ctx = &b.ctx;
    panelComponent = &b.panel;
    auto& s = b.ctx.engine.liveSettings();
    auto& state = padState();
    // A preset or the saved state may have switched the engine's triggers on: the switch follows it.
    if (s.triggersActive.load())
        state.triggersOn = true;

    // These callbacks are how the teacher reaches the window. The teacher is created before the
    // card, so updateCaptureButton and updateSampleSlot both test for a missing card.
    voice::TriggerTeacher::Services services;
    services.banner = [this] (const juce::String& t, const juce::String& d) { ctx->warn (t, d); };
    services.recentInput = [this] (std::vector<float>& out) { ctx->recorder.copyLastHalfSecond (out); };
    services.voiceInputOn = [this] { return ctx->state.voiceInputEnabled; };
    services.setVoiceInput = [this] (bool on) {
        if (ctx->setVoiceInputEnabled)
            ctx->setVoiceInputEnabled (on);
    };
    services.republish = [this] { computeTriggerFeatures(); };
    services.captureChanged = [this] { updateCaptureButton(); };
    services.padEditorsChanged = [this] { updateSampleSlot(); };
    services.logFile = platform::AppFolders::userData().getChildFile ("trig_teach.log");
    diagnosticLog = platform::AppFolders::userData().getChildFile ("trig_diag.log");
    // The teacher is given the window's own pad list rather than one kept by the tab, so a kit
    // loaded into padState and the takes being taught concern the same pads.
    teaching = std::make_unique<voice::TriggerTeacher> (std::move (services), state.pads);

    b.toggle (active, "Triggers active", state.triggersOn,
              "Master switch for voice triggers. Off, nothing here listens or fires; your sung notes are untouched either way.");
    // The state is written first because computeTriggerFeatures passes padState().triggersOn to
    // the engine. Switching off ends a running capture and clears the engine's flag directly,
    // without publishing the pads again.
    active.onClick = [this] {
        padState().triggersOn = active.getToggleState();
        if (active.getToggleState())
            computeTriggerFeatures();
        else
        {
            teaching->setCapturing (false);
            ctx->engine.liveSettings().triggersActive.exchange (false);
        }
        if (card != nullptr)
            card->triggersOn = active.getToggleState();
        // rows() returns the notice or the pad editors depending on the switch, so visibility is
        // changed first and the panel is then laid out again with the other set of rows.
        updateVisibility (active.isVisible());
        if (auto* panel = active.getParentComponent())
            panel->resized();
    };
    b.combo (identitySpeed, { "Fastest - may jump a frame", "Balanced", "Accurate - waits when unsure" }, 1,
             juce::jlimit (1, 3, s.trigWait.load()),
             "How long identity waits after a hit opens. Faster leans harder on the learned velocity bloom and judges the "
             "shape on fewer frames; Accurate is steadiest. Teaching measures at the SAME moment, so re-teach after "
             "changing this for exact velocity.");
    // The handler keeps a reference to the engine's live settings, which must therefore outlive
    // this list. JUCE reports id 0 when nothing is selected, and that is stored as 1, the fastest
    // setting.
    identitySpeed.onChange = [this, &s] {
        const int id = identitySpeed.getSelectedId();
        s.trigWait.exchange (id <= 0 ? 1 : juce::jlimit (1, 3, id));
    };
    configureCaption (b.panel, notice, "Triggers are off.\nSwitch them on above to teach percussive sounds and fire samples or notes from them. "
                                       "Your sung notes are untouched either way.");
    notice.setJustificationType (juce::Justification::topLeft);
    notice.setColour (juce::Label::textColourId, juce::Colour (0xff64748b));

    card = std::make_unique<TriggerCard> (*teaching, ctx->themes);
    card->triggersOn = state.triggersOn;
    // The editors and the saved selection are brought up to date before the layout, which is
    // redone only if the number of grid cells changed.
    card->onPadsChanged = [this] {
        updateSampleSlot();
        relayoutForPadCount();
    };
    // The take number is used as an index just as it arrives, so the card must pass a take that
    // exists in the selected pad.
    card->onAuditionTake = [this] (int take) {
        const auto* pad = teaching->selectedTrigger();
        if (pad != nullptr && ctx->auditionBuffer)
            ctx->auditionBuffer (pad->takeAudio[(size_t) take]);
    };
    // The button's look is not changed here: the teacher reports the new state through its
    // captureChanged service, which calls updateCaptureButton.
    card->capture.onClick = [this] { teaching->setCapturing (! teaching->isCapturing()); };
    // The card goes into the panel before the pad editors. JUCE draws later children above earlier
    // ones, and the card's bounds cover the area where those editors stand, so adding it last
    // would hide them and take their clicks.
    b.panel.addAndMakeVisible (*card);

    nameEditor.setTooltip ("The pad's name");
    nameEditor.setTextToShowWhenEmpty ("trigger name", juce::Colour (0xff64748b));
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffcbd5e1));
    nameEditor.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff22c55e));
    nameEditor.setFont (uikit::uiFont (12.0f));
    // The name is cut to 64 characters. Unlike the other editors this one does not publish to the
    // engine, since the name serves display and the kit.
    nameEditor.onTextChange = [this] { editSelected ([this] (voice::VoiceTrigger& p) { p.name = nameEditor.getText().substring (0, 64); }); };
    b.panel.addAndMakeVisible (nameEditor);
    // The selector's ids are the notes themselves.
    juce::StringArray notes;
    // The list must run note by note without gaps: the ids count up from lowestTriggerNote, so the
    // third entry has the id lowestTriggerNote + 2 and is that note.
    for (int n = lowestTriggerNote; n <= highestTriggerNote; ++n)
        notes.add (voice::GuidedSetup::noteName (n) + "   " + juce::String (n));
    b.combo (noteSelector, notes, lowestTriggerNote, 36, "The MIDI note this trigger fires.");
    noteSelector.onChange = [this] {
        const int note = noteSelector.getSelectedId();
        if (note < lowestTriggerNote || note > highestTriggerNote)
            return;
        editSelected ([note] (voice::VoiceTrigger& p) { p.note = note; });
        computeTriggerFeatures();
    };
    b.toggle (velocityFromHit, "Velocity from hit", true, "On, the takes' loudness spread becomes velocity - play softer, get a softer note. Off, every hit fires at one "
              "fixed velocity, which is what you want for a sound that should never vary.");
    velocityFromHit.onClick = [this] {
        editSelected ([this] (voice::VoiceTrigger& p) { p.velocityFromHit = velocityFromHit.getToggleState(); });
        computeTriggerFeatures();
    };
    b.knob (guard, 30.0, 250.0, 5.0, 80.0, " ms", "Retrigger guard for THIS pad: after it fires it cannot fire again for this long. Ring-out and reflections "
            "double-fire inside ~50 ms; the fastest deliberate vocal repeats (rolls) sit near 80-100 ms. Lower it for fast "
            "rolls, raise it if you get accidental doubles.");
    // Runs for changes made on the knob. Code that sets the knob from a pad uses
    // dontSendNotification, so showing a pad does not write to it or publish again.
    guard.onValueChange = [this] {
        editSelected ([this] (voice::VoiceTrigger& p) { p.guardMs = (float) guard.getValue(); });
        computeTriggerFeatures();
    };
    // The extra listener adds the right-click menu without replacing the knob's own mouse
    // handling. False leaves out events of the knob's child components.
    guard.addMouseListener (&guardPress, false);
    b.combo (typeSelector, { "Auto", "Kick", "Snare", "Hi-hat", "Click", "Reject" }, 1, 1, "What KIND of sound this pad is. Auto reads it from the takes; the type sets how fast the pad may fire, "
             "how the voice veto treats it, and the guard default.");
    typeSelector.onChange = [this] {
        // Item ids start at 1 and types at 0, so "Auto" is id 1 and type 0, and "Reject" is id 6
        // and type 5. An id of 0, for no selection, is limited to type 0.
        const int type = juce::jlimit (0, 5, typeSelector.getSelectedId() - 1);
        editSelected ([type] (voice::VoiceTrigger& p) {
            p.type = type;
            if (type != voice::triggerAuto)
                p.guardMs = voice::defaultGuardMs (type);
        });
        // Picking a definite type has just replaced the pad's guard with that type's default, so
        // the editors are refreshed to show it. Picking Auto leaves the guard as it was.
        updateSampleSlot();
        computeTriggerFeatures();
    };
    b.toggle (cutSelf, "Cut self", false, "A new hit of THIS pad stops its own ringing tail. Off = tails overlap naturally. Pads never cut each other.");
    cutSelf.onClick = [this] {
        editSelected ([this] (voice::VoiceTrigger& p) { p.cutSelf = cutSelf.getToggleState(); });
        computeTriggerFeatures();
    };
    b.button (sampleButton, "SMP - drop or click to load", "Assign a one-shot sample to this trigger. Stored in the kit; the built-in playback engine is the next "
              "milestone, so for now the trigger fires its MIDI note and your synth makes the sound.");
    sampleButton.onClick = [this] {
        // The dialog answers later, when the tab may be gone, so the weak pointer is tested before
        // anything behind this is touched. An empty file means the dialog was cancelled.
        const auto assign = [this, weak = std::weak_ptr<bool> (alive)] (const juce::File& file) {
            if (weak.expired() || file == juce::File())
                return;
            // The pad is looked up when the answer arrives, so the sample goes to the pad selected
            // at that moment, not the one selected at the click. The limit needs at least one pad
            // in the list.
            const int index = juce::jlimit (0, (int) padState().pads.size() - 1, teaching->selectedIndex());
            juce::String problem;
            if (! loadTriggerSample (index, file.getFullPathName(), PadSampleSource::chosen, &problem))
                ctx->warn ("Could not load the sample", file.getFileName() + ": " + problem);
            updateSampleSlot();
        };
        const juce::String title ("Assign sample"), patterns ("*.wav;*.aif;*.aiff;*.mp3;*.flac");
        if (ctx->fileChoosers != nullptr)
        {
            glimmerkey::platform::FileChooserPresenter::Request request;
            request.title = title;
            request.patterns = patterns;
            ctx->fileChoosers->chooseFile (request, assign);
            return;
        }
        // JUCE needs the chooser object to live for as long as its dialog is open, so it is held
        // in a member and not in a local variable.
        chooser = std::make_unique<juce::FileChooser> (title, juce::File(), patterns);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [assign] (const juce::FileChooser& fc) { assign (fc.getResult()); });
    };
    b.button (deletePad, "DELETE", "Remove this trigger and its takes.");
    deletePad.onClick = [this] {
        // A false result leaves samples and layout alone. After a removal the engine's slots no
        // longer match the pad order, so they are filled again before the editors are refreshed.
        if (teaching->deleteSelected())
        {
            reloadPadSamples(); // the pads after it moved down one place
            updateSampleSlot();
            relayoutForPadCount();
        }
    };
    b.button (clearPad, "CLEAR", "Throw away this trigger's takes and start again.");
    clearPad.onClick = [this] {
        teaching->clearSelected();
        if (card != nullptr)
            card->repaint();
    };
    b.button (loadKitButton, "LOAD KIT", "Loads a drum kit (.gkkit): every pad with its teaching");
    loadKitButton.onClick = [this] { openLoadKitChooser(); };
    b.button (saveKitButton, "SAVE KIT", "Save the open kit (overwrites it). Right-click: Save as a new kit. Kits carry every pad's teaching, "
              "settings, samples and take audio.");
    saveKitButton.onSave = [this] (bool asNewKit) {
        if (asNewKit)
            saveKitAs();
        else
            saveKit();
    };
    configureCaption (b.panel, kitName, "Unsaved kit");
    kitName.setFont (uikit::uiFont (11.0f));
    kitName.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.45f));
    kitName.setJustificationType (juce::Justification::centredRight);
    for (auto [label, text] : { std::pair<juce::Label*, const char*> { &inputGroup, "INPUT - how it hears" },
                                std::pair<juce::Label*, const char*> { &outputGroup, "OUTPUT - what it plays" } })
    {
        configureCaption (b.panel, *label, text);
        label->setFont (uikit::uiFontBold (11.0f));
        label->setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.45f));
        label->setBorderSize ({});
        label->setInterceptsMouseClicks (false, false);
    }

    teaching->select (state.selected); // refreshes the editors
    updateCaptureButton();
    computeTriggerFeatures();
    // Loading as restored means a file that cannot be read brings up no message and the pad keeps
    // its stored path. Pads without a path are skipped.
    for (int i = 0; i < (int) state.pads.size(); ++i)
        if (state.pads[(size_t) i].samplePath.isNotEmpty())
            loadTriggerSample (i, state.pads[(size_t) i].samplePath, PadSampleSource::restored);
}

// Off, the tab is the switch row and an 84 high notice. On, the second row hands its whole area to
// placeBody, which reports the height it used. neededHeight must agree with both cases.
std::vector<VoicePanelRow> VoiceTrigTab::rows()
{
    // The speed list stands at the top row's right edge, the switch takes the rest.
    VoicePanelRow top { {}, 22, { { &active, 0 }, { &identitySpeed, comboWidthFor (identitySpeed, 140) } } };
    top.itemGap = 0;
    top.gapAfter = 8;
    if (! active.getToggleState())
        return { top, { {}, 84, { { &notice, 0 } } } };
    VoicePanelRow body;
    body.place = [this] (juce::Rectangle<int> area, float sc, VoicePanelLayout& l) { return placeBody (area, sc, l); };
    return { top, body };
}

// Counts the pads, one "+" slot and, while no pad is a reject, one "+ REJECT" slot, up to the
// grid's eight cells. One kick pad gives 1 + 1 + 1 = 3 cells in a single row; three pads without a
// reject give 5 and need a second row.
int VoiceTrigTab::gridCells() const
{
    const auto& pads = ctx->state.triggerPads.pads;
    const bool noReject = std::none_of (pads.begin(), pads.end(), [] (const voice::VoiceTrigger& p) { return p.isReject(); });
    return std::min (8, (int) pads.size() + 1 + (noReject ? 1 : 0));
}

// Repeats in unscaled units the heights that rows and placeBody use, so a height changed there
// must be changed here too. With one grid row the sum is 360: the top row's 30, the 308 that
// placeBody stacks up, and 22 to spare. A second grid row adds 6 + 52 and gives 418.
int VoiceTrigTab::neededHeight()
{
    if (! active.getToggleState())
        return 22 + 8 + 84 + 12;
    const int rows = gridCells() > 4 ? 2 : 1;
    return 30 + 26 + 26 + (26 + 24 + 22 + 20 + 18) + 18 + 10 + 8 + 5 * 6 + 4 + 4 + 12 + 6 * (rows - 1) + 52 * rows + 22 + 8;
}

// Cuts the area from top to bottom and returns the height used. Editors are listed in l.placed in
// the panel's coordinates, while the areas the card paints are gathered in a and moved into the
// card's own coordinates at the end. The order of the cuts is the order on screen.
int VoiceTrigTab::placeBody (juce::Rectangle<int> area, float sc, VoicePanelLayout& l)
{
    const auto S = [sc] (float n) { return VoicePanelLayout::s (sc, n); };
    const auto place = [&l] (juce::Component& c, juce::Rectangle<int> r) { l.placed.push_back ({ &c, r }); };
    const int top = area.getY();
    TriggerCard::Areas a;

    // The pad grid: rows of four cells 52 high, 6 apart, as many rows as the pads and their "+" slots need.
    laidOutCells = gridCells();
    // More than four cells need a second row. The count just stored in laidOutCells is what
    // relayoutForPadCount compares with later to see whether this layout still fits.
    const int rows = gridCells() > 4 ? 2 : 1;
    const auto grid = area.removeFromTop (rows * S (52) + (rows - 1) * S (6));
    // Four cells share the width left by three gaps: at scale 1 a width of 418 gives (418 - 18) /
    // 4 = 100. The lower limit of 0 keeps a very narrow panel from producing negative widths.
    const int cellWidth = std::max ((grid.getWidth() - 3 * S (6)) / 4, 0);
    // Cell 5 falls in column 1 of row 1. With a single row, cells 4 to 7 stay empty rectangles,
    // which contain no point and so cannot be hit.
    for (int i = 0; i < rows * 4; ++i)
        a.cells[(size_t) i] = { grid.getX() + (i % 4) * (cellWidth + S (6)), grid.getY() + (i / 4) * (S (52) + S (6)), cellWidth, S (52) };
    a.title = area.removeFromTop (S (26));
    area.removeFromTop (S (6));
    {
        auto row = area.removeFromTop (S (26));
        place (deletePad, row.removeFromRight (S (58)));
        row.removeFromRight (S (6));
        place (nameEditor, row);
    }
    area.removeFromTop (S (6));

    // How it hears: the takes card.
    a.takesCard = area.removeFromTop (S (84));
    {
        auto in = a.takesCard.reduced (S (6), 0);
        in.removeFromTop (S (2));
        place (inputGroup, in.removeFromTop (S (14)));
        in.removeFromTop (S (2));
        auto row = in.removeFromTop (S (30));
        // The knob is taller than its row: it starts 2 above the row, is 50 high and so ends 18
        // below the row's 30. That is past the gap of 4 and 14 into the type row, which is why the
        // type row is trimmed by the same 52 + 10 on the right.
        place (guard, juce::Rectangle<int> (row.getRight() - S (52), row.getY() - S (2), S (52), S (50)));
        row.removeFromRight (S (52) + S (10));
        a.capture = row.removeFromLeft (S (34));
        row.removeFromLeft (S (8));
        place (clearPad, row.removeFromRight (S (52)));
        row.removeFromRight (S (8));
        a.takePads = row;
        in.removeFromTop (S (4));
        auto typeRow = in.removeFromTop (S (26)).withTrimmedRight (S (52) + S (10)); // GUARD reaches down into it
        // The list keeps to the left edge at its wanted width, or the row's width if that is
        // smaller, and is centred vertically at 22 high within the 26 high row.
        place (typeSelector, typeRow.withWidth (std::min (S ((float) comboWidthFor (typeSelector, 96)), typeRow.getWidth()))
                                 .withSizeKeepingCentre (std::min (S ((float) comboWidthFor (typeSelector, 96)), typeRow.getWidth()), S (22)));
    }
    area.removeFromTop (S (6));

    // What it plays: the sample card.
    a.sampleCard = area.removeFromTop (S (72));
    {
        auto in = a.sampleCard.reduced (S (6), 0);
        in.removeFromTop (S (2));
        place (outputGroup, in.removeFromTop (S (14)));
        in.removeFromTop (S (2));
        auto row = in.removeFromTop (S (24));
        place (noteSelector, row.removeFromLeft (std::min (S ((float) comboWidthFor (noteSelector, 120)), row.getWidth())));
        row.removeFromLeft (S (4));
        place (sampleButton, row);
        in.removeFromTop (S (4));
        auto toggles = in.removeFromTop (S (20));
        place (velocityFromHit, toggles.removeFromLeft (S (126)));
        toggles.removeFromLeft (S (4));
        place (cutSelf, toggles.removeFromLeft (std::min (S (84), toggles.getWidth())));
    }
    area.removeFromTop (S (8));
    {
        auto row = area.removeFromTop (S (22));
        place (saveKitButton, row.removeFromLeft (S (74)));
        row.removeFromLeft (S (4));
        place (loadKitButton, row.removeFromLeft (S (74)));
        row.removeFromLeft (S (8));
        place (kitName, row);
    }

    // The card lies under the editors, from the grid's top to the sample card's bottom.
    const auto cardBounds = grid.getUnion (a.sampleCard);
    place (*card, cardBounds);
    // Moves a rectangle from the panel's coordinates to the card's. Empty ones are left as they
    // are, so unused cells do not pick up an offset position.
    const auto local = [&] (juce::Rectangle<int> r) { return r.isEmpty() ? r : r - cardBounds.getPosition(); };
    for (auto& c : a.cells)
        c = local (c);
    for (auto* r : { &a.title, &a.takesCard, &a.capture, &a.takePads, &a.sampleCard })
        *r = local (*r);
    a.pulseReach = S (6);
    card->setAreas (a);
    updateCaptureButton();
    return area.getY() - top;
}

// The order matters: updateVisibility treats the first three entries apart and shows or hides the
// rest from index 3 on as a block. A control that belongs to the switched-on state has to go after
// the notice. build must have made the card, since the entries are used without a null check.
std::vector<juce::Component*> VoiceTrigTab::controls()
{
    return { &active, &identitySpeed, &notice, card.get(), &nameEditor, &noteSelector, &velocityFromHit, &cutSelf, &typeSelector,
             &guard, &sampleButton, &clearPad, &deletePad, &kitName, &loadKitButton, &saveKitButton, &inputGroup, &outputGroup };
}

// Shows either the notice or the pad controls, depending on the switch. The switch and the speed
// list, at indices 0 and 1, are left alone because they stay in the top row in both states.
void VoiceTrigTab::updateVisibility (bool tabShown)
{
    const bool on = active.getToggleState();
    notice.setVisible (tabShown && ! on);
    const auto all = controls();
    for (size_t i = 3; i < all.size(); ++i)
        all[i]->setVisible (tabShown && on);
}

// Applies the edit to the selected pad, if there is one, and redraws the card. It does not publish
// to the engine; a caller that changes something the detector uses calls computeTriggerFeatures
// afterwards.
void VoiceTrigTab::editSelected (const std::function<void (voice::VoiceTrigger&)>& edit)
{
    if (auto* pad = teaching->selectedTrigger())
        edit (*pad);
    if (card != nullptr)
        card->repaint();
}

// Passes the pads and the master switch to the function of the same name in voice. Both are read
// from padState, so a change must be stored there before this is called.
void VoiceTrigTab::computeTriggerFeatures()
{
    voice::computeTriggerFeatures (padState().pads, ctx->engine, padState().triggersOn);
}

void VoiceTrigTab::updateCaptureButton()
{
    if (card == nullptr)
        return;
    const bool on = teaching->isCapturing();
    // The labels are UTF-8 bytes, and a juce::String made from a plain char literal expects ASCII,
    // so fromUTF8 is needed for them to show correctly.
    card->capture.setButtonText (on ? juce::String::fromUTF8 ("\xe2\x96\xa0") : juce::String::fromUTF8 ("\xe2\x97\x8f"));
    card->capture.setColour (juce::TextButton::buttonColourId, juce::Colour (on ? 0xffef4444 : 0xff0f0f14));
    card->capture.setTooltip (on ? "Stop capturing" : "Arm, then play the selected trigger's sound - every hit lands as its own take");
    card->repaint();
}

void VoiceTrigTab::updateKitNameLabel()
{
    kitName.setText (voice::DrumKitFile::kitNameLabel (padState().openKitPath), juce::dontSendNotification);
}

// Copies the selected pad into the editors. The setters use dontSendNotification, because
// otherwise showing a pad would run the editors' handlers, write the values back and publish to
// the engine. The selection is saved before the early return, so it is stored even when there is
// no pad to show.
void VoiceTrigTab::updateSampleSlot()
{
    updateKitNameLabel();
    // Deleting needs at least two pads, so the button cannot empty the list.
    deletePad.setEnabled (padState().pads.size() >= 2);
    // The window's voice state follows the pick at once: the trigger delay line reads the pad's type from it.
    padState().selected = teaching->selectedIndex();
    const auto* pad = teaching->selectedTrigger();
    if (pad == nullptr)
        return;
    nameEditor.setText (pad->name, juce::dontSendNotification);
    noteSelector.setSelectedId (pad->note, juce::dontSendNotification);
    velocityFromHit.setToggleState (pad->velocityFromHit, juce::dontSendNotification);
    guard.setValue (pad->guardMs, juce::dontSendNotification);
    cutSelf.setToggleState (pad->cutSelf, juce::dontSendNotification);
    const int kind = voice::classifyTriggerType (*pad);
    // Auto shows the type read from the takes in brackets and plain "Auto" when the result is 0.
    // The item is looked up first because the text can be changed only once the list has been
    // filled.
    if (typeSelector.indexOfItemId (1) >= 0)
        typeSelector.changeItemText (1, kind != 0 ? "Auto (" + voice::triggerTypeName (kind) + ")" : juce::String ("Auto"));
    typeSelector.setSelectedId (juce::jlimit (0, 5, pad->type) + 1, juce::dontSendNotification);
    // A juce::File must be built from an absolute path, so an empty or relative one becomes an
    // empty File, which does not exist on disk.
    const juce::File sample = juce::File::isAbsolutePath (pad->samplePath) ? juce::File (pad->samplePath) : juce::File();
    const auto& loading = loadingPaths[(size_t) juce::jlimit (0, 7, teaching->selectedIndex())];
    // A pending load comes first, since the pad's own path may still name its earlier sample.
    // Otherwise the file name is shown only if the pad has a valid thumbnail and the file is still
    // on disk.
    if (loading.isNotEmpty())
        sampleButton.setButtonText ("Loading " + juce::File (loading).getFileName() + "...");
    else
        sampleButton.setButtonText (pad->sampleThumbValid && sample.existsAsFile() ? sample.getFileName() : juce::String ("SMP - drop or click to load"));
    if (card != nullptr)
        card->repaint();
}

// Returns whether the drop landed on a target, not whether the sample loaded: a failed load shows
// a warning and still returns true. Cells of existing pads are tried first, then the sample
// button, which stands for the selected pad. The "+" cells are not targets.
bool VoiceTrigTab::dropSample (juce::Component& panel, juce::Point<int> at, const juce::String& path)
{
    auto& pads = padState().pads;
    int index = -1;
    if (card != nullptr && card->isVisible())
    {
        const auto local = card->getLocalPoint (&panel, at);
        for (int i = 0; i < std::min ((int) pads.size(), 8); ++i)
            if (card->padRects()[(size_t) i].contains (local))
                index = i;
    }
    if (index < 0 && sampleButton.isVisible() && panel.getLocalArea (sampleButton.getParentComponent(), sampleButton.getBounds()).contains (at))
        index = teaching->selectedIndex();
    if (index < 0 || index >= (int) pads.size())
        return false;
    // The pad dropped on becomes the selected one before loading starts, so the sample button can
    // show the progress of that load.
    if (index != teaching->selectedIndex())
    {
        teaching->select (index);
        padState().selected = index;
    }
    juce::String problem;
    if (! loadTriggerSample (index, path, PadSampleSource::chosen, &problem))
        ctx->warn ("Could not load the sample", juce::File (path).getFileName() + ": " + problem);
    updateSampleSlot();
    return true;
}

// Loads a pad's sample through the window's loader if there is one, otherwise directly in this
// call. With the window's loader, true means the load was accepted and the result comes later
// through padSampleArrived. problem is for failures known before returning; later ones are
// reported by padSampleArrived.
bool VoiceTrigTab::loadTriggerSample (int index, const juce::String& path, PadSampleSource source, juce::String* problem)
{
    auto& pads = padState().pads;
    if (index < 0 || index >= (int) pads.size())
        return false;
    const int slot = std::min (index, 7);
    if (ctx->loadTriggerSample)
    {
        // The window reads the file on the processor's own thread: a kit of long samples opens
        // at once, and each pad takes its sample when it is in.
        const auto refused = ctx->loadTriggerSample (slot, path, [this, weak = std::weak_ptr<bool> (alive), index, path, source] (const voice::TriggerSampleLoad& load) {
            if (! weak.expired())
                padSampleArrived (index, path, source, load);
        });
        if (refused.isNotEmpty())
        {
            if (problem != nullptr)
                *problem = refused;
            return false;
        }
        // Marked as loading only after the loader accepted the file, so a refusal leaves no
        // "Loading" text behind. The editors are refreshed only if this slot is the selected
        // pad's.
        loadingPaths[(size_t) slot] = path;
        if (slot == juce::jlimit (0, 7, teaching->selectedIndex()))
            updateSampleSlot();
        return true;
    }
    const double rate = ctx->hostSampleRate ? ctx->hostSampleRate() : 44100.0;
    auto sample = voice::loadTriggerSampleFile (path, rate, problem);
    if (! sample.has_value())
        return false;
    // The direct way hands over the audio itself, then reports a finished load to
    // padSampleArrived, so path and thumbnail follow the same rules as in a load that finishes
    // later.
    if (ctx->setTriggerSample)
        ctx->setTriggerSample (slot, sample->audio);
    voice::TriggerSampleLoad load;
    load.outcome = voice::TriggerSampleLoad::Outcome::loaded;
    load.thumb = sample->thumb;
    padSampleArrived (index, path, source, load);
    return true;
}

// Finishes a load in both ways of loading. The pads may have changed since it was asked for, so
// the index is checked again. A chosen sample that fails gives a warning and leaves the pad's
// earlier path; a restored one that fails empties the slot without a message.
void VoiceTrigTab::padSampleArrived (int index, const juce::String& path, PadSampleSource source, const voice::TriggerSampleLoad& load)
{
    using Outcome = voice::TriggerSampleLoad::Outcome;
    if (load.outcome == Outcome::superseded)
        return; // a later choice for the slot is on its way
    const int slot = std::min (index, 7);
    // The mark is cleared only by the load that set it: if b.wav was chosen while a.wav was
    // loading, an answer for a.wav leaves "Loading b.wav" in place.
    if (loadingPaths[(size_t) slot] == path)
        loadingPaths[(size_t) slot] = {};
    auto& pads = padState().pads;
    if (index < (int) pads.size())
    {
        auto& pad = pads[(size_t) index];
        if (load.outcome == Outcome::loaded)
        {
            if (source == PadSampleSource::chosen)
                pad.samplePath = path;
            // A chosen load has just set this path, so it passes. A restored load passes only if
            // the pad still names that file: if a new kit put b.wav on the pad meanwhile, a late
            // a.wav does not give it the wrong thumbnail.
            if (pad.samplePath == path)
            {
                pad.sampleThumb = load.thumb;
                pad.sampleThumbValid = true;
            }
        }
        else if (source == PadSampleSource::chosen)
            ctx->warn ("Could not load the sample", juce::File (path).getFileName() + ": " + load.problem);
        else if (ctx->setTriggerSample)
            ctx->setTriggerSample (slot, {}); // the kit's pad plays nothing rather than another's sample
    }
    updateSampleSlot();
    if (card != nullptr)
        card->repaint();
}

// The file is read completely before anything changes, so a kit that fails to load leaves the
// current pads and open path as they were. Capturing stops before the pads are replaced, so no
// take lands in the new kit by accident.
bool VoiceTrigTab::loadKit (const juce::File& file)
{
    const double rate = ctx->hostSampleRate ? ctx->hostSampleRate() : 44100.0;
    auto read = voice::DrumKitFile::read (file, rate);
    if (! read.ok)
    {
        ctx->warn ("Could not load the kit", file.getFileName() + ": " + read.error);
        return false;
    }
    teaching->setCapturing (false);
    padState().pads = std::move (read.pads);
    padState().openKitPath = file.getFullPathName();
    // The old selection may lie past the end of a shorter kit, so the first pad is selected before
    // the editors and engine are updated.
    teaching->select (0);
    updateKitNameLabel();
    updateSampleSlot();
    computeTriggerFeatures();
    reloadPadSamples();
    // The second refresh follows the sample loads, so the button shows the new state of the first
    // pad's sample.
    updateSampleSlot();
    relayoutForPadCount();
    return true;
}

// Lays the panel out again only when the number of cells differs from the last layout. Going from
// one pad to two without a reject changes 3 cells to 4 and does so; going from six to seven stays
// at the limit of 8 and just repaints.
void VoiceTrigTab::relayoutForPadCount()
{
    if (gridCells() != laidOutCells && panelComponent != nullptr)
        panelComponent->resized();
    if (card != nullptr)
        card->repaint();
}

// Goes through all eight slots, so those past the last pad are emptied as well. After deleting pad
// 1 of pads 0 to 2, slot 1 gets the sample of the former pad 2 and slot 2 is cleared. A load that
// was accepted but fails later is cleared in padSampleArrived.
void VoiceTrigTab::reloadPadSamples()
{
    const auto& pads = padState().pads;
    for (int i = 0; i < 8; ++i)
    {
        const bool loaded = i < (int) pads.size() && pads[(size_t) i].samplePath.isNotEmpty()
                            && loadTriggerSample (i, pads[(size_t) i].samplePath, PadSampleSource::restored);
        if (! loaded && ctx->setTriggerSample)
            ctx->setTriggerSample (i, {});
    }
}

// Writes the pads and makes the file the open kit. replaceExtension is for names from the save
// dialog, where "Kicks.txt" would become a kit file named Kicks; saving the open kit passes false
// to write to exactly the same path. The banner reports success as well as failure.
bool VoiceTrigTab::writeKitFile (const juce::File& chosen, bool replaceExtension)
{
    if (chosen == juce::File())
        return false;
    const auto target = replaceExtension ? chosen.withFileExtension (voice::DrumKitFile::extension) : chosen;
    if (voice::DrumKitFile::isFactoryKit (target))
    {
        ctx->warn ("Factory kit kept", target.getFileName() + " is a factory kit - save your pads under a new name.");
        return false;
    }
    const double rate = ctx->hostSampleRate ? ctx->hostSampleRate() : 44100.0;
    if (! voice::DrumKitFile::write (target, padState().pads, rate))
    {
        // The open kit stays the one that was open: a later SAVE must not aim at a file that was never written.
        ctx->warn ("Kit not saved", "Could not write " + target.getFullPathName());
        return false;
    }
    padState().openKitPath = target.getFullPathName();
    updateKitNameLabel();
    ctx->warn ("Kit saved", target.getFileName());
    return true;
}

// Overwrites the open kit if its path is absolute, its folder exists and it is not a factory kit;
// otherwise asks for a name. The file itself need not exist, so a kit deleted from disk is written
// again at the same place.
void VoiceTrigTab::saveKit()
{
    const auto& path = padState().openKitPath;
    const juce::File open = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (open != juce::File() && open.getParentDirectory().isDirectory() && ! voice::DrumKitFile::isFactoryKit (open))
        writeKitFile (open, false);
    else
        saveKitAs();
}

void VoiceTrigTab::saveKitAs()
{
    auto folder = voice::DrumKitFile::kitsFolder();
    folder.createDirectory();
    chooseKitFile ("Save kit", folder.getChildFile (voice::DrumKitFile::defaultName), true, [this] (const juce::File& file) {
        if (file != juce::File())
            writeKitFile (file, true);
    });
}

void VoiceTrigTab::openLoadKitChooser()
{
    auto folder = voice::DrumKitFile::kitsFolder();
    folder.createDirectory();
    chooseKitFile ("Load kit", folder, false, [this] (const juce::File& file) {
        if (file != juce::File())
            loadKit (file);
    });
}

void VoiceTrigTab::chooseKitFile (const juce::String& title, const juce::File& start, bool forSaving,
                                  std::function<void (const juce::File&)> answer)
{
    // The answers passed in use the tab directly, so this wrapper drops them once the tab is gone.
    // Both kinds of dialog get the same wrapper; a cancelled dialog still answers, with an empty
    // file that the callers test for.
    auto guarded = [weak = std::weak_ptr<bool> (alive), answer = std::move (answer)] (const juce::File& file) {
        if (! weak.expired())
            answer (file);
    };
    const juce::String patterns ("*.gkkit");
    if (ctx != nullptr && ctx->fileChoosers != nullptr)
    {
        glimmerkey::platform::FileChooserPresenter::Request request;
        request.title = title;
        request.startingPoint = start;
        request.patterns = patterns;
        request.forSaving = forSaving;
        ctx->fileChoosers->chooseFile (request, guarded);
        return;
    }
    chooser = std::make_unique<juce::FileChooser> (title, start, patterns);
    const int flags = (forSaving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                      | juce::FileBrowserComponent::canSelectFiles;
    chooser->launchAsync (flags, [guarded] (const juce::FileChooser& fc) { guarded (fc.getResult()); });
}

// Follows two separate signs of news: the hit counter lights the fired pad, and the decision's
// version renews the status text and log. Several hits between two ticks give one flash, for the
// slot that fired last.
void VoiceTrigTab::readLiveDecision()
{
    const auto& detector = ctx->engine.triggerReadings();
    const int hits = detector.hitCounter.load();
    const auto version = detector.decision.version();
    const bool newHit = hits != lastHitCounter;
    if (version == lastDecision && ! newHit)
        return;
    lastHitCounter = hits;
    if (newHit && card != nullptr)
        card->flashPad (detector.lastFiredSlot.load());
    if (version == lastDecision)
        return;
    // This is the version noted before the decision is read. If a newer one arrives in between,
    // the next tick finds a different version and reads again, so the latest decision is not
    // missed.
    lastDecision = version;
    const auto d = detector.decision.read();
    const auto& pads = padState().pads;
    // The slot may be negative or belong to a pad that has since been removed, so the pad's name
    // is looked up only when the slot is inside the list.
    const bool known = d.bestSlot >= 0 && d.bestSlot < (int) pads.size();
    const auto line = voice::TriggerDiagnostics::line (d, known ? pads[(size_t) d.bestSlot].name : juce::String ("?"));
    const auto hint = voice::TriggerDiagnostics::hint (d, known ? pads[(size_t) d.bestSlot].name : juce::String ("pad"));
    status = hint.isEmpty() ? line : line + "\n" + hint;
    voice::TriggerDiagnostics::appendToLog (diagnosticLog, line, hint);
}

void VoiceTrigTab::GuardPress::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;
    juce::PopupMenu menu;
    menu.addItem (1, "Set from your two fastest hits...");
    std::weak_ptr<bool> weak (tab.alive);
    auto* owner = &tab;
    // The menu returns at once and answers later, so the tab is reached only if it still exists.
    // Closing the menu without a choice gives id 0 and does nothing.
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, tab.guard), [weak, owner] (int id) {
        if (! weak.expired() && id == 1)
            owner->armGuardFromHits();
    });
}

// Only starts the measurement and tells the player what to do; tick collects the outcome through
// takeGuardResult.
void VoiceTrigTab::armGuardFromHits()
{
    ctx->engine.armTriggerGuard();
    ctx->warn ("GUARD: play it", "Hit this pad TWICE, as fast as you would ever play.");
}

// Asks the engine for a guard measurement. Exactly -1 means there is nothing to report, a positive
// value is the time between the two hits in milliseconds, and a value below -1.5, such as -2,
// means the measurement failed.
void VoiceTrigTab::takeGuardResult()
{
    const float ms = ctx->engine.takeTriggerGuardResult();
    if (ms == -1.0f)
        return;
    if (ms > 0.0f)
    {
        auto* pad = teaching->selectedTrigger();
        if (pad == nullptr)
            return;
        pad->guardMs = voice::TriggerDiagnostics::guardFromHits (ms);
        // Set without notification, so the knob's handler does not run and the pad is published
        // once, by the next line.
        guard.setValue (pad->guardMs, juce::dontSendNotification);
        computeTriggerFeatures();
        ctx->warn ("GUARD set from your hands",
                   juce::String (juce::roundToInt (ms)) + " ms between hits -> " + juce::String (juce::roundToInt (pad->guardMs)) + " ms guard.");
    }
    else if (ms < -1.5f)
        ctx->warn ("GUARD unchanged", "Didn't hear two hits - right-click the knob to retry.");
}

// The timer step that joins teacher, engine and card. The teaching flag is renewed before a take
// is captured, and a finished guard measurement is collected even while the card is hidden.
void VoiceTrigTab::tick()
{
    if (teaching == nullptr)
        return;
    ctx->engine.liveSettings().triggerTeaching.store (teaching->isCapturing());
    if (teaching->isCapturing())
        teaching->captureTriggerTake (ctx->engine.triggerReadings().capture);
    takeGuardResult();
    // The card steps its pulse and flash first, so a pad that fires now stays lit for the full flash.
    if (card != nullptr)
        card->advance();
    // What the detector decided is read, explained and logged only while the card shows it.
    if (card != nullptr && card->isVisible())
        readLiveDecision();
    if (card == nullptr)
        return;
    // The card's words and takes change with a decision read or a take captured: it is redrawn
    // then, not at every tick.
    const auto* pad = teaching->selectedTrigger();
    // -1 stands for no selected pad and differs from an empty pad's 0. Moving to a pad with the
    // same number of takes goes unnoticed here, but updateSampleSlot already repaints the card in
    // that case.
    const int takes = pad != nullptr ? pad->takeCount : -1;
    if (card->status != status || takes != shownTakes)
    {
        card->status = status;
        shownTakes = takes;
        card->repaint();
    }
}
} // namespace glimmerkey::views
