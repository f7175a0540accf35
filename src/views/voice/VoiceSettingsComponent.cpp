/*
 * Assembles the voice settings panel: seven tabs over a shared header, with meters and cards
 * painted behind them. The constructor builds the tabs, wires the callbacks that cross between
 * them, then selects the first tab and sizes the window. Mode, scale and active tab live in view;
 * resized() turns them into one layout, which paint() and the partial repaints read afterwards. A
 * change to the tab, the input source or the advice row therefore calls resized() before
 * repaint(). Each layout ends by checking whether the window height still suits the active tab,
 * and a height change is posted rather than made inside the layout.
 */
#include "views/voice/VoiceSettingsComponent.h"

#include "prefs/ThemeStore.h"
#include "voice/profile/VoiceProfileStore.h"

#include "platform/AppFolders.h"
#include "views/voice/VoicePanelPainter.h"
#include "prefs/Preferences.h"
#include "uikit/UiFonts.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/recorder/VoiceInputControls.h"

#include <limits>

namespace glimmerkey::views
{
namespace
{
// Indexed by tab number: entry i labels the button that selects tab i, so the order here has to
// follow the tab constants.
const char* tabNames[] = { "CAL", "INPUT", "TRACK", "TUNE", "ROUTES", "TRIG", "OUT" };
} // namespace

// Out-of-range numbers take the nearest end: -1 gives CAL and a number past the last tab gives the
// last name.
const char* VoiceSettingsComponent::tabName (int tab) { return tabNames[juce::jlimit (0, tabCount - 1, tab)]; }

VoiceSettingsComponent::VoiceSettingsComponent (VoicePanelContext& context, voice::CalibrationControls* calibrator) : ctx (context)
{
    setLookAndFeel (&lnf);
    // The preference is held to 0.75 to 2.5, so a factor of 3 lays out at 2.5. resized() repeats
    // the same limits; if the two differed, the first layout would see a scale change that nobody
    // made.
    view.layoutScale = juce::jlimit (0.75f, 2.5f, ctx.preferences.uiScaleFactor());
    view.accent = ctx.themes.accent();
    view.fileMode = ctx.recorder.isFileSource();

    for (int i = 0; i < tabCount; ++i)
    {
        auto& b = tabButtons[(size_t) i];
        b.setButtonText (tabNames[i]);
        b.getProperties().set ("vsTab", true);
        b.onClick = [this, i] { selectTab (i); };
        addAndMakeVisible (b);
    }

    // The builders share this context by reference. rangeTips points at the member list whose
    // texts installRangeTooltips() applies later, so the builds have to run before the first
    // layout.
    VoiceTabBuild build { *this, ctx, view.layoutScale };
    build.rangeTips = &rangeTooltips;
    cal.calibrator = calibrator;
    input.build (build);
    // The QUIET and FULL marks on the meter strip move with the gate at once, not at the next tick.
    input.onLoudnessAnchored = [this] { repaint (layout.meter.expanded (2)); };
    track.build (build);
    track.waveBox.draw = [this] (juce::Graphics& g, juce::Rectangle<float> r) {
        VoiceDisplayCards::paintWaveform (g, r, view, ctx.engine.liveSettings().gateOn.load(), ctx.engine.liveSettings().gateOff.load());
    };
    track.waveBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // The half is read on the press alone (1 left, 2 right), so a drag that crosses the middle
    // keeps moving the side it started on.
    track.waveBox.onGateDrag = [this] (float y, bool rightHalf, bool press) {
        if (press)
            gateDragSide = rightHalf ? 2 : 1;
        setGateFromWaveform (track.waveBox.getLocalBounds().toFloat(), y);
    };
    // Scrubbing applies to a loaded file; in live mode the drag does nothing.
    track.waveBox.onScrub = [this] (int pixels) {
        if (view.fileMode)
            scrubFile (pixels);
    };
    tune.build (build);
    tune.rollBox.attach (ctx, view);
    // TRACK gets a pointer to the knob that TUNE owns, so both tabs work on one control and one
    // value. This is why resized() clears the bounds of inactive tabs before it places the active
    // one.
    track.autoTuneKnob = &tune.autoTune;
    routes.build (build);
    cal.build (build);
    trig.build (build);
    out.build (build);
    // Tab -1 matches no real tab, so the next layout treats the height as not yet asked for and
    // fits the window afresh.
    cal.setup->onRefit = [this] { heightFit.tab = -1; };
    out.onCaptureChange = [this] { applyOutputToggles(); };
    // RESET starts calibration over, and a trigger take picked for redoing is forgotten with it.
    cal.profiles.onReset = [this, resetSetup = cal.profiles.onReset] {
        // resetSetup holds the handler that was set before this one: it is copied into the capture
        // before the assignment replaces it. It runs second, and an empty one is skipped.
        trig.teacher().forgetRedo();
        if (resetSetup)
            resetSetup();
    };
    out.onLayoutChange = [this] {
        heightFit.tab = -1;
        resized();
    };
    input.gateLink.setLookAndFeel (&linkLnf);
    input.anchorLink.setLookAndFeel (&linkLnf);
    for (auto [button, look] : calButtonLooks())
    {
        button->setLookAndFeel (look);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
    buildHeader (build);
    addAndMakeVisible (vowelMap);
    // A profile sets gates, the loudness range and the gain: the INPUT knobs show what it set.
    cal.profiles.onProfileApplied = [this] {
        // The engine already holds the new values, so the knobs are set without notification;
        // otherwise each would write its own converted value back. The gates are stored in another
        // unit than the knobs show, hence gateKnobStartDb.
        const auto& s = ctx.engine.liveSettings();
        input.noteOn.setValue (gateKnobStartDb (s.gateOn.load()), juce::dontSendNotification);
        input.noteOff.setValue (gateKnobStartDb (s.gateOff.load()), juce::dontSendNotification);
        input.quiet.setValue (s.loudFloorDb.load(), juce::dontSendNotification);
        input.full.setValue (s.loudTopDb.load(), juce::dontSendNotification);
        // A disabled gain knob keeps its reading.
        if (input.gain.isEnabled())
            input.gain.setValue (ctx.recorder.inputChain().inputGainDb.load(), juce::dontSendNotification);
        // The guided setup shows what the chosen profile holds (a typical voice's range and vowels).
        cal.setup->setup().updateFromProfile();
        repaint();
    };

    // Needs all tabs built, since it walks the controls of each one. The panel still has no width
    // here, so this layout leaves the height fit untouched; setSize below brings the first one
    // that counts.
    selectTab (tabCal);
    applyOutputToggles(); // the engine's live mutes agree with the monitor flags before the first tick
    startTimerHz (30);

    const float sc = view.layoutScale;
    int w = juce::roundToInt (480.0f * sc), h = juce::roundToInt (850.0f * sc);
    // A screen smaller than the panel limits it, less a margin. At scale 1.5 the wish is 720 by
    // 1275; with 1040 usable pixels of height it becomes 1040 - 60 = 980.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        h = std::min (h, display->userArea.getHeight() - juce::roundToInt (40.0f * sc));
        w = std::min (w, display->userArea.getWidth() - juce::roundToInt (40.0f * sc));
    }
    setSize (w, h);
}

VoiceSettingsComponent::~VoiceSettingsComponent()
{
    // No control may outlive the looks it points at.
    input.gateLink.setLookAndFeel (nullptr);
    input.anchorLink.setLookAndFeel (nullptr);
    for (auto [button, look] : calButtonLooks())
        button->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
    // A key detection ends with the panel: the voice must not stay silent behind a closed panel.
    applyVoiceOutputToggles (ctx.state, ctx.engine.liveSettings(), false);
}

// One list serves the constructor, which sets the looks, and the destructor, which clears them. A
// button given its look here is thus released as well; one styled elsewhere needs its own
// clearing.
std::array<std::pair<juce::Button*, juce::LookAndFeel*>, 4> VoiceSettingsComponent::calButtonLooks()
{
    return { { { &cal.profiles.saveAs, &greenLook }, { &cal.profiles.scan, &greyLook }, { &cal.profiles.reset, &redLook },
               { &cal.guidedSetup, &greenLook } } };
}

// An empty name means no device: a red prompt that tells the user to click. Otherwise the name is
// shown in grey.
std::pair<juce::String, juce::Colour> VoiceSettingsComponent::inputDeviceStatus (const juce::String& deviceName)
{
    if (deviceName.isEmpty())
        return { "No mic detected - click to select", juce::Colour (0xffef4444) };
    return { "Mic: " + deviceName, juce::Colour (0xff94a3b8) };
}

void VoiceSettingsComponent::buildHeader (VoiceTabBuild& b)
{
    presetFolder = voice::VoiceProfileStore::voicePresetFolder();
    presetFiles = listVoicePresets (presetFolder);
    b.combo (presets, {}, 1, 0, "Load a preset: every tab at once.\nLeaves alone: your mic gain, your calibration, the song key, "
                                "and whether record is armed.");
    // Items are added in the order of presetFiles, so the selected index finds its file directly.
    // Ids start at 1 because a combo box keeps 0 for "nothing selected".
    for (int i = 0; i < presetFiles.size(); ++i)
        presets.addItem (presetFiles[i].getFileNameWithoutExtension(), i + 1);
    presets.setTextWhenNothingSelected ("Preset...");
    presets.onChange = [this] {
        const int index = presets.getSelectedItemIndex();
        // The index is -1 when nothing is selected.
        if (index < 0 || index >= presetFiles.size())
            return;
        // The load rebuilds this panel, so it runs after the handler has returned.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<VoiceSettingsComponent> (this), file = presetFiles[index]] {
            if (safe == nullptr)
                return;
            // The load may take this panel with it, so nothing after this call may use safe. The
            // file was copied into the capture for the same reason.
            if (safe->loadVoicePreset)
                safe->loadVoicePreset (file);
            else
                safe->ctx.warn ("Could not read preset", file.getFileNameWithoutExtension());
        });
    };
    b.button (inputDevice, {}, "Click to change the input device / mic");
    inputDevice.onClick = [this] {
        if (ctx.showInputDeviceSettings)
            ctx.showInputDeviceSettings();
    };
    b.button (savePreset, "SAVE", "Save the whole panel as a preset - what it does, not who is singing.\nNot saved: mic gain, "
                                  "calibration, song key, record armed.\nTIP: so switching presets never changes your levels or your key.");
    savePreset.onClick = [this] {
        if (saveVoicePresetAs)
            saveVoicePresetAs();
        else
            ctx.warn ("Could not save preset", "Voice presets cannot be written from this window.");
    };
    b.button (trash, "Trash", "Move this take to the Recycle Bin (recoverable). The spectrogram already loaded on the roll is unaffected.");
    trash.setColour (juce::TextButton::textColourOffId, juce::Colour (0xfff87171));
    trash.onClick = [this] { trashTake(); };
    adviceCaption.setFont (uikit::uiFontSemiBold (11.0f));
    adviceCaption.setColour (juce::Label::textColourId, juce::Colour (0xfff87171));
    adviceCaption.setJustificationType (juce::Justification::centredLeft);
    adviceCaption.setMinimumHorizontalScale (0.7f);
    // Added hidden; resized() shows it when the advice row has been given a place.
    b.panel.addChildComponent (adviceCaption);
    b.button (fix, "FIX", "Lower the input gain by the recommended amount.");
    fix.onClick = [this] {
        if (view.gainAdviceCutDb <= 0.0f)
            return;
        // Sent synchronously, so the gain has changed before the advice goes. A knob at 12 dB with
        // a recommended cut of 4.5 goes to 7.5. Zeroing the ticks makes rowsOf() drop the row, and
        // resized() then closes the gap.
        input.gain.setValue (input.gain.getValue() - view.gainAdviceCutDb, juce::sendNotificationSync);
        view.gainAdviceTicks = 0;
        resized();
        repaint();
    };
    const juce::String audioTip = "What the AUDIO card shows: the waveform, or the frequency spectrum with your filters shaded on it.";
    const juce::String pitchTip = "What the PITCH card shows: the roll, which is how pitch moves over TIME, or the wheel, which is "
                                  "where you are in the octave right now and how far off the note.";
    b.button (waveButton, "WAVE", audioTip);
    b.button (freqButton, "FREQ", audioTip);
    b.button (rollButton, "ROLL", pitchTip);
    b.button (wheelButton, "WHEEL", pitchTip);
    waveButton.onClick = [this] { showSpectrumView (false); };
    freqButton.onClick = [this] { showSpectrumView (true); };
    rollButton.onClick = [this] { showWheelView (false); };
    wheelButton.onClick = [this] { showWheelView (true); };
    waveButton.setToggleState (true, juce::dontSendNotification);
    rollButton.setToggleState (true, juce::dontSendNotification);
    takeRow.takePath = [this] { return ctx.currentScanLayerFile ? ctx.currentScanLayerFile() : juce::String(); };
    takeRow.reveal = [this] (const juce::File& f) {
        if (ctx.revealFile)
            ctx.revealFile (f);
    };
    addAndMakeVisible (takeRow);
    delayLine.setFont (uikit::uiFont (10.5f));
    delayLine.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (delayLine);
    playButton.setTooltip ("Play/pause the file through the chain. Middle-drag on the waveform scrubs.");
    playButton.onClick = [this] { toggleFilePlay(); };
    addAndMakeVisible (playButton);
    monitorButton.onClick = [this] { toggleFileMonitor(); };
    addAndMakeVisible (monitorButton);
    // Once a file is loaded a press on the drop zone seeks: this is how another one is chosen.
    openFileButton.setTooltip ("Choose another audio file (or drop one on the waveform).");
    openFileButton.onClick = [this] { chooseInputFile(); };
    addAndMakeVisible (openFileButton);
    fileReadout.setFont (uikit::uiFontSemiBold (11.0f));
    fileReadout.setColour (juce::Label::textColourId, juce::Colour (0xffcbd5e1));
    fileReadout.setJustificationType (juce::Justification::centredLeft);
    fileReadout.setMinimumHorizontalScale (0.7f);
    // Clicks pass through the text to whatever lies beneath it.
    fileReadout.setInterceptsMouseClicks (false, false);
    addChildComponent (fileReadout);
    // The file stays in the recorder when the window closes (voice input off): a new panel shows it.
    if (const auto loaded = ctx.recorder.loadedFilePath(); loaded.isNotEmpty() && ctx.recorder.fileLengthSamples() > 0)
        view.fileName = juce::File (loaded).getFileName();
    // Called with the source the recorder already has, so it only brings the view and the buttons
    // into line, and a file that is playing plays on.
    setInputSource (ctx.recorder.isFileSource());
}

void VoiceSettingsComponent::showSpectrumView (bool spectrum)
{
    view.audioSpectrum = spectrum;
    // Set without notification, because a notified toggle counts as a click and would call back
    // into this method.
    waveButton.setToggleState (! spectrum, juce::dontSendNotification);
    freqButton.setToggleState (spectrum, juce::dontSendNotification);
    repaint (layout.cardRects[0]);
}

void VoiceSettingsComponent::showWheelView (bool wheel)
{
    view.pitchWheel = wheel;
    rollButton.setToggleState (! wheel, juce::dontSendNotification);
    wheelButton.setToggleState (wheel, juce::dontSendNotification);
    repaint (layout.cardRects[2]);
}

// Any number without a case of its own gives OUT, so the reference is valid for every input.
VoiceTab& VoiceSettingsComponent::tabAt (int tab)
{
    switch (tab)
    {
        case tabCal: return cal;
        case tabInput: return input;
        case tabTrack: return track;
        case tabTune: return tune;
        case tabRoutes: return routes;
        case tabTrig: return trig;
        default: return out;
    }
}

std::vector<VoicePanelRow> VoiceSettingsComponent::rowsOf (int tab)
{
    // The advice is no part of the INPUT tab's own rows: it is put on top for as long as its ticks
    // last. FIX joins it only when there is a cut to make, the same condition its click handler
    // tests.
    auto rows = tabAt (tab).rows();
    if (tab == tabInput && view.gainAdviceTicks > 0)
    {
        VoicePanelRow advice { {}, 22, { { &adviceCaption, 0 } } };
        if (view.gainAdviceCutDb > 0.0f)
            advice.items.push_back ({ &fix, 50 });
        advice.gapAfter = 6;
        rows.insert (rows.begin(), advice);
    }
    return rows;
}

void VoiceSettingsComponent::selectTab (int tab)
{
    tab = juce::jlimit (0, tabCount - 1, tab);
    view.activeTab = tab;
    for (int i = 0; i < tabCount; ++i)
    {
        auto& b = tabButtons[(size_t) i];
        // Setting a property does not redraw a component, hence the explicit repaint below.
        b.getProperties().set ("vsTabOn", i == tab);
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (i == tab ? 0xffffffff : 0xff8b97a8));
        b.repaint();
    }
    // Shows every control of the chosen tab and hides those of the others. ROUTES and TRIG then
    // narrow this down to what their present state shows, so their calls have to come after the
    // loop.
    for (int i = 0; i < tabCount; ++i)
        for (auto* c : tabAt (i).controls())
            c->setVisible (i == tab);
    routes.updateVisibility (tab == tabRoutes);
    trig.updateVisibility (tab == tabTrig);
    // A capture belongs to the tab that shows it: leaving the tab ends it, and live input that the
    // capture turned on goes off again.
    if (tab != tabTrig)
        trig.teacher().setCapturing (false);
    if (tab != tabCal && cal.setup != nullptr)
        cal.setup->setup().abandonCapture();
    if (cal.setup != nullptr)
        cal.setup->updateTakePads();
    // The bus choice depends on the input mode as well as the window kind, so it is set again
    // after the loop. resized() may still hide it when the layout has no room for it.
    input.voiceBus.setVisible (! ctx.standalone && ! view.fileMode);
    resized();
    repaint();
}

void VoiceSettingsComponent::setInputSource (bool file)
{
    // Only a real change touches the recorder: playback stops and the voice note is released, so
    // no note from the old source is left sounding. The view below is refreshed either way.
    if (ctx.recorder.isFileSource() != file)
    {
        ctx.recorder.setFileSource (file);
        ctx.recorder.playFile (false);
        if (ctx.releaseVoiceNote)
            ctx.releaseVoiceNote();
    }
    view.fileMode = file;
    playButton.setVisible (file);
    monitorButton.setVisible (file);
    openFileButton.setVisible (file);
    fileReadout.setVisible (file);
    updateMonitorButton();
    input.voiceBus.setVisible (! ctx.standalone && ! file);
    resized();
    repaint();
}

void VoiceSettingsComponent::updateMonitorButton()
{
    const bool muted = ctx.recorder.inputChain().silentPlayback.load();
    monitorButton.setGlyph (muted ? GlyphButton::Glyph::muted : GlyphButton::Glyph::speaker);
    monitorButton.setTooltip ("Monitor the file's own audio while it plays (on the meters). Mute to follow ONLY the notes.");
}

void VoiceSettingsComponent::installRangeTooltips()
{
    tune.bindCaption.setText ("Bind", juce::dontSendNotification);
    // Components that cannot carry a tooltip fail the cast and are passed over.
    for (const auto& [component, text] : rangeTooltips)
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (component))
            client->setTooltip (text);
}

// Also called directly when rows or modes change at the same size. The order matters: scale first,
// then the layout computed from it, then the bounds, and last the height check, which reads the
// finished layout.
void VoiceSettingsComponent::resized()
{
    if (! laidOut)
    {
        laidOut = true;
        installRangeTooltips();
    }
    // The UI scale may have changed in the preferences while the panel is open: the next layout
    // uses it, and the height each tab fitted to at the old scale is forgotten.
    if (const float scale = juce::jlimit (0.75f, 2.5f, ctx.preferences.uiScaleFactor()); std::abs (scale - view.layoutScale) > 0.001f)
    {
        view.layoutScale = scale;
        heightFit = {};
    }
    // The help bubble's metrics follow the layout scale; its rounded corners let the panel show.
    lnf.scale = view.layoutScale;
    tooltips.setOpaque (false);
    tooltips.setLookAndFeel (&lnf);
    VoicePanelLayout::Inputs in;
    in.width = getWidth();
    in.height = getHeight();
    in.scale = view.layoutScale;
    in.tab = view.activeTab;
    in.fileMode = view.fileMode;
    in.standalone = ctx.standalone;
    in.cardWeights = ctx.state.cardWeights;
    in.stripExtra = ctx.state.stripExtra;
    in.tabHeight = tabAt (view.activeTab).neededHeight();
    layout = VoicePanelLayout::compute (in, rowsOf (view.activeTab));

    for (int i = 0; i < tabCount; ++i)
        tabButtons[(size_t) i].setBounds (layout.tabButtons[(size_t) i]);
    presets.setBounds (layout.presetCombo);
    waveButton.setBounds (layout.waveButton);
    freqButton.setBounds (layout.freqButton);
    rollButton.setBounds (layout.rollButton);
    wheelButton.setBounds (layout.wheelButton);
    savePreset.setBounds (layout.saveButton);
    playButton.setBounds (layout.playButton);
    monitorButton.setBounds (layout.monitorButton);
    openFileButton.setBounds (layout.openFileButton);
    fileReadout.setBounds (layout.fileReadout);
    input.voiceBus.setBounds (layout.busCombo);
    inputDevice.setBounds (layout.inputDevice);
    inputDevice.setVisible (! layout.inputDevice.isEmpty());
    // This only hides. selectTab() and setInputSource() are what show the box again.
    if (layout.busCombo.isEmpty())
        input.voiceBus.setVisible (false);
    const bool onInput = view.activeTab == tabInput;
    takeRow.setVisible (onInput);
    trash.setVisible (onInput);
    takeRow.setBounds (layout.takeRow);
    vowelMap.setBounds (layout.cardInner[1]);
    delayLine.setBounds (layout.delayLine);
    delayLine.setVisible (! layout.delayLine.isEmpty());
    trash.setBounds (layout.trash);
    // Both start hidden and come back in the placing loop below, so they vanish as soon as the
    // advice row is no longer among the rows.
    fix.setVisible (false);
    adviceCaption.setVisible (false);
    // Emptied before the placing loop, so a control that an inactive tab lists but the active
    // layout places still ends up with its proper bounds.
    for (int i = 0; i < tabCount; ++i)
        for (auto* c : tabAt (i).controls())
            if (i != view.activeTab)
                c->setBounds ({});
    for (const auto& [component, bounds] : layout.placed)
    {
        component->setBounds (bounds);
        if (component == &fix || component == &adviceCaption)
            component->setVisible (true);
    }
    fitHeightAfterLayout();
}

void VoiceSettingsComponent::fitHeightAfterLayout()
{
    // Each tab asks once for the height its rows need; after that a user's resize stays.
    const int wanted = layout.neededHeight + VoicePanelLayout::s (view.layoutScale, 12);
    // Layouts made while the panel is being constructed have no width yet and must not use up the
    // tab's one request.
    if (getWidth() <= 200 || wanted <= 320)
        return;
    auto& fit = heightFit;
    // A single tab is remembered, so coming back to a tab asks again. Rows wanting 700 in a window
    // of 850 set remembered to 700 and post that height.
    if (view.activeTab != fit.tab || fit.remembered < 0)
    {
        fit.tab = view.activeTab;
        fit.remembered = wanted;
        fit.noted = -1;
        if (std::abs (wanted - getHeight()) > 2)
            postHeight (wanted, false);
    }
    else if (wanted > fit.remembered + 2 && wanted != fit.noted)
    {
        // The rows have outgrown the remembered height, say 740 against 700. The window may grow
        // for this but not shrink, so a user's larger window stays as it is.
        fit.remembered = wanted;
        postHeight (wanted, true);
    }
    else if (cardDrag != 4 && std::abs (getHeight() - fit.remembered) > 4)
    {
        // The height was changed from outside. If the user drags to 600 while the rows want 740,
        // 740 is noted and not asked for again; only another need, such as 760, reopens the
        // request. A height cut down to fit the screen settles the same way instead of being
        // posted at each layout.
        fit.remembered = getHeight();
        if (getHeight() < wanted)
            fit.noted = wanted;
    }
}

int VoiceSettingsComponent::tallestOnDisplay() const
{
    // As at construction: the display's usable height less a margin, so the window's bottom edge
    // (and what the rows show there) stays on the screen it is on.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();
    // With no display known there is no limit: the largest int leaves the smaller-of-two in
    // postHeight() unchanged.
    if (display == nullptr)
        return std::numeric_limits<int>::max();
    return display->userArea.getHeight() - juce::roundToInt (40.0f * view.layoutScale);
}

void VoiceSettingsComponent::postHeight (int height, bool growOnly)
{
    // Posted: the layout that asks runs inside a resize, and the panel may be gone when it runs.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<VoiceSettingsComponent> (this), height, growOnly] {
        if (safe == nullptr)
            return;
        // The limit is taken when the message runs, from the display the panel is on by then. The
        // lower bound of 1 covers a screen smaller than the margin.
        const int fitted = std::max (std::min (height, safe->tallestOnDisplay()), 1);
        if (growOnly ? safe->getHeight() < fitted : std::abs (safe->getHeight() - fitted) > 2)
            safe->setSize (safe->getWidth(), fitted);
    });
}

// The fades must cover the row controls, which are children and so are drawn after paint(). The
// cards behind the rows belong in paint() for the opposite reason.
void VoiceSettingsComponent::paintOverChildren (juce::Graphics& g)
{
    if (view.activeTab == tabRoutes)
        routes.paintListFades (g, layout, view.layoutScale);
}

// Reads the live values once for each paint. cardRollCentre is passed as a pointer into view, so
// the result must not outlive the panel.
VoicePaintInputs VoiceSettingsComponent::paintInputs()
{
    VoicePaintInputs in;
    in.monitorOn = ctx.state.voiceInputEnabled;
    in.recordOn = ctx.state.recordOnPlay;
    in.gateOn = ctx.engine.liveSettings().gateOn.load();
    in.gateOff = ctx.engine.liveSettings().gateOff.load();
    in.roll = voiceRollStyle (ctx);
    in.cardRollCentre = &view.cardRollCentre;
    in.lowCutHz = ctx.recorder.inputChain().hpfHz.load();
    in.highCutHz = ctx.recorder.inputChain().lpfHz.load();
    in.inputRate = ctx.recorder.sampleRate();
    // Without a loaded length the division is skipped and playFraction keeps its default. 30 s
    // into a file of 120 s gives 0.25.
    if (const double length = ctx.recorder.fileLengthSeconds(); view.fileMode && length > 0.0)
        in.playFraction = ctx.recorder.filePositionSeconds() / length;
    return in;
}

void VoiceSettingsComponent::paint (juce::Graphics& g)
{
    auto in = paintInputs();
    {
        // The content card is redrawn only when its size, the screen's pixel scale or the accent changes.
        const float physical = g.getInternalContext().getPhysicalPixelScaleFactor();
        view.accent = ctx.themes.accent();
        const auto accent = view.accent.getARGB();
        // The size is compared without its position, so a card that only moves reuses its image.
        // The accent is refreshed first, or a theme change would go unnoticed here.
        if (contentCard.size != layout.content.withZeroOrigin() || contentCard.physical != physical || contentCard.accent != accent)
        {
            contentCard.image = VoicePanelPainter::renderContentCard (layout.content, physical, view.accent);
            contentCard.size = layout.content.withZeroOrigin();
            contentCard.physical = physical;
            contentCard.accent = accent;
        }
        in.contentCard = &contentCard.image;
    }
    VoicePanelPainter::paint (g, layout, view, in);
    if (view.activeTab == tabRoutes)
        routes.paintRowCards (g, layout, view.layoutScale);
    // A faint rule sets the preset box and the input button off from what lies above them.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    // Drawn one pixel high, three pixels above each control. The size test matters because an
    // empty layout rectangle does not hide the preset box.
    for (const juce::Component* c : { static_cast<juce::Component*> (&presets), static_cast<juce::Component*> (&inputDevice) })
        if (c->isVisible() && c->getWidth() > 0 && c->getHeight() > 0)
            g.fillRect (c->getX(), c->getY() - 3, c->getWidth(), 1);
}
} // namespace glimmerkey::views
