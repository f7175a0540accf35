/*
 * Runs the editor's side of an MPE check: starts it on the processor, shows a dialog meanwhile,
 * and turns the result into text and buttons. Control goes from startMpeCheck through the
 * processor's completion callback to showMpeCheckResult, and from a button through pressed back to
 * startMpeCheck or on to useMidiPitchWheel. The running flag in the editor state keeps a second
 * check from starting here; shownButtons and offeredRange hold what the visible report offers.
 * synthLoaded prepares the hint that goes into the report, so it has to run before the result
 * arrives.
 */
#include "editor/overlays/MpeCheckSession.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/core/EditorParts.h"
#include "hosting/scanner/PluginScannerControls.h"
#include "processor/mpecheck/MpeCheckReport.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "uikit/RemoveAndDeleteLater.h"
#include "views/routing/MpeCheckDialog.h"

namespace glimmerkey::editor
{
namespace
{
void showReport (MpeCheckDialog& dialog, const processor::MpeCheckReport& report)
{
    dialog.setContent (report.title, report.lines, report.buttons);
}

/** The scanner column that lists the loaded synth, by path or else by name (either ignoring
    case): the MPE compatible column first, then basic MIDI only, then unknown. A synth in the
    not-compatible column, or in none, counts as unknown (3). */
int columnListingLoadedSynth (const hosting::PluginScannerControls& scanner, const juce::String& path, const juce::String& name)
{
    // Columns are the outer loop, so their order outranks the kind of match: a synth found by name
    // in column 0 and by path in column 1 gives 0. Empty paths and empty entry names are skipped,
    // since two empty strings would compare equal.
    for (const int column : { 0, 1, 3 })
        for (const auto& entry : scanner.entriesInColumn (column))
            if ((path.isNotEmpty() && entry.path.equalsIgnoreCase (path))
                || (entry.name.isNotEmpty() && entry.name.equalsIgnoreCase (name)))
                return column;
    return 3;
}
} // namespace

MpeCheckSession::MpeCheckSession (EditorContext& context) : ctx (context)
{
}

MpeCheckSession::~MpeCheckSession()
{
    // The processor may still finish a check after the window closed: the completion holds only a
    // weak reference to the window, so nothing here needs undoing.
    if (checkDialog != nullptr)
        ctx.window.removeChildComponent (checkDialog.get());
}

void MpeCheckSession::startMpeCheck()
{
    auto& p = processor::instrumentsFacet (ctx.processor());
    const auto name = p.hostedSynthName();
    if (name.isEmpty() || ctx.state.mpeCheck.running)
        return;

    // Set before the processor is asked; the completion clears it, or the refusal branch below
    // does.
    ctx.state.mpeCheck.running = true;
    ensureMpeCheckDialog();
    // No button may act during the run: the handler is removed, and pressed refuses any index
    // while shownButtons is empty.
    checkDialog->onAction = nullptr;
    shownButtons.clear();
    showReport (*checkDialog, processor::MpeCheckReport::whileRunning (name));

    // The completion tests the window before it touches the raw context pointer. The name is
    // captured by value, so the findings name the synth that was checked even if another is loaded
    // by then.
    juce::Component::SafePointer<juce::Component> window (&ctx.window);
    auto* context = &ctx;
    const bool started = p.startMpeCheck ([window, context, name] (const processor::MpeCheckResult& result) {
        if (window == nullptr)
            return;
        context->state.mpeCheck.running = false;
        context->parts.mpeCheck.showMpeCheckResult (result, name);
    });
    if (! started)
    {
        // Another window's check of this processor is still running: this one shows nothing.
        ctx.state.mpeCheck.running = false;
        closeMpeCheckDialog();
    }
}

void MpeCheckSession::synthLoaded()
{
    auto& instruments = processor::instrumentsFacet (ctx.processor());
    auto& settings = processor::settingsFacet (ctx.processor());
    const auto name = instruments.hostedSynthName();
    const int column = columnListingLoadedSynth (instruments.pluginScannerControls(), instruments.hostedSynthFilePath(), name);
    ctx.state.mpeCheck.setupHint = processor::MpeCheckReport::setupHintFor (name, column, settings.processorSettings().midiOutputMode.load());
}

void MpeCheckSession::ensureMpeCheckDialog()
{
    if (checkDialog != nullptr)
        return;
    // Runs only when a dialog is created, which pairs it with the restorePluginView in
    // closeMpeCheckDialog. A plug-in's native view would otherwise cover the dialog.
    ctx.views.synthView.hidePluginView();
    checkDialog = std::make_unique<MpeCheckDialog> (ctx.services.preferences, ctx.services.themes);
    auto* context = &ctx;
    checkDialog->onClose = [context] { context->parts.mpeCheck.closeMpeCheckDialog(); };
    ctx.window.addAndMakeVisible (*checkDialog);
    checkDialog->setBounds (ctx.window.getLocalBounds());
    checkDialog->toFront (true);
}

void MpeCheckSession::closeMpeCheckDialog()
{
    if (checkDialog == nullptr)
        return;
    // The dialog's own onClose and button handlers lead here, so it must not be destroyed while
    // its callback is still on the stack.
    uikit::removeAndDeleteLater (ctx.window, checkDialog);
    shownButtons.clear();
    ctx.views.synthView.restorePluginView();
    ctx.window.repaint();
}

void MpeCheckSession::showMpeCheckResult (const processor::MpeCheckResult& result, const juce::String& synthName)
{
    auto& settings = processor::settingsFacet (ctx.processor()).processorSettings();
    const auto report = processor::MpeCheckReport::forResult (result, synthName, ctx.state.mpeCheck.setupHint,
                                                              settings.midiOutputMode.load());
    // Closing the dialog does not end a running check, so the result may find none and needs a new
    // one.
    ensureMpeCheckDialog();
    shownButtons = report.buttons;
    // Kept with the buttons because pressed stores this value later, when the report itself is
    // gone.
    offeredRange = report.matchRange;
    showReport (*checkDialog, report);
    checkDialog->onAction = [context = &ctx] (int index) { context->parts.mpeCheck.pressed (index); };
}

void MpeCheckSession::pressed (int buttonIndex)
{
    if (! juce::isPositiveAndBelow (buttonIndex, shownButtons.size()))
        return;
    switch (processor::MpeCheckReport::actionFor (shownButtons[buttonIndex]))
    {
        case processor::MpeCheckReport::Action::matchRange:
            // The range is stored before the check is repeated, so the new run starts with the
            // matched value.
            processor::settingsFacet (ctx.processor()).processorSettings().mpePitchBendRange.store (offeredRange);
            processor::sketchFacet (ctx.processor()).markStateChanged();
            ctx.views.roll.showToast (processor::MpeCheckReport::matchedToast (offeredRange), 3000);
            startMpeCheck();
            break;
        case processor::MpeCheckReport::Action::checkAgain:
            startMpeCheck();
            break;
        case processor::MpeCheckReport::Action::usePitchWheel:
            closeMpeCheckDialog();
            useMidiPitchWheel();
            break;
    }
}

void MpeCheckSession::useMidiPitchWheel()
{
    auto& instruments = processor::instrumentsFacet (ctx.processor());
    auto& settings = processor::settingsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    settings.processorSettings().midiOutputMode.store (1);
    sketch.markStateChanged();
    // Zero member channels takes the loaded synth out of MPE, to fit the single bend that mode 1
    // sends for all notes.
    if (instruments.hostedSynthLoaded())
        instruments.setHostedSynthMpeMembers (0);
    // Starts from the pill's present values so that only the pitch wheel flag changes.
    auto values = ctx.views.outputModePill.getValues();
    values.pitchWheel = true;
    ctx.views.outputModePill.setValues (values);
    ctx.window.repaint();
    ctx.relayout();
    ctx.views.roll.showToast ("MIDI out: Pitch Wheel (one bend for all notes)", 3000);
}
} // namespace glimmerkey::editor
