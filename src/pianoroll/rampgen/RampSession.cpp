/*
 * Puts a pitch ramp on the selected notes, either through a dialog with a live preview or in one
 * go with the remembered values. Both ways pass a RampRun to ramped, which returns changed copies
 * and leaves its input alone. The dialog's session stores its settings in state.quick and
 * RampGeneratorState, and quickApplyRamp reads them back from there. registerRamp ties both to
 * commands and keys; the callbacks keep pointers to the sessions and the context, which must
 * outlive them.
 */
#include "pianoroll/rampgen/RampSession.h"

#include "dialogs/ramp/RampDialog.h"
#include "model/CurveEvaluation.h"
#include "model/NoteRetiming.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/curves/RampedNote.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/press/QuickBarActions.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <vector>

namespace glimmerkey::pianoroll::rampSession
{
namespace
{
using NoteList = RollSessions::NoteList;

/** One ramp over the notes: each copy retimed and given its ramped points. */
struct RampRun
{
    engines::RampSettings ramp;
    bool extend = false, randomDepth = false;
    std::optional<std::uint32_t> seed; ///< with a seed the factor counts the note's place, without it its id
};

// Returns only the notes that the ramp changed, so the result can be shorter than the input, or
// empty. Callers must match notes by identity and not by position.
NoteList ramped (const NoteList& notes, const RampRun& run)
{
    NoteList out;
    out.reserve (notes.size());
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& n = notes[i];
        const double factor = run.randomDepth ? rampedNote::randomDepthFactor (run.seed ? (std::uint32_t) i : (std::uint32_t) n.id, run.seed)
                                              : 1.0;
        // A curve comes in time order nearly always: it is read where it is, and only one out of
        // order is sorted in a copy (each step over a whole big selection copied every curve).
        const auto byTime = [] (const auto& a, const auto& b) { return a.time < b.time; };
        const auto* points = &n.pitchPoints;
        // Declared outside the if because points may refer to it until build has run.
        std::vector<model::PitchPoint> sorted;
        if (! std::is_sorted (n.pitchPoints.begin(), n.pitchPoints.end(), byTime))
        {
            sorted = n.pitchPoints;
            // A stable sort keeps points that share a time in their given order, so a step made of
            // two such points is not turned round.
            std::stable_sort (sorted.begin(), sorted.end(), byTime);
            points = &sorted;
        }
        const auto result = rampedNote::build (*points, n.startBeat, n.lengthBeats, run.ramp, run.extend, factor);
        if (! result.changed)
            continue;
        auto copy = n;
        // The ramped points go in after the retiming, so nothing it does to the curve can replace
        // them. The LFO calls come last, when the copy has its new start, length and points.
        model::retimeNote (copy, result.start, result.length);
        copy.pitchPoints = result.points;
        copy.reanchorLfos();
        copy.followLfoAnchors();
        out.push_back (std::move (copy));
    }
    return out;
}

RampRun runOf (const dialogs::RampDialog& dialog)
{
    // Filled by position, so the values must stay in the order of RampRun's fields. A dialog run
    // has a seed in every case, so its random depths go by a note's place in the selection.
    return { dialog.settings(), dialog.extendMidi, dialog.randomDepth, (std::uint32_t) dialog.randomSeed };
}
} // namespace

dialogs::RampDialog* openDialog (RollSessions& sessions)
{
    // Null while no ramp dialog is open; the Escape row relies on that.
    return sessions.dialogOf<dialogs::RampDialog> (kind);
}

dialogs::RampDialog* open (RollSessions& sessions, const RollContext& context)
{
    // Without a model or a selection nothing opens, and the caller gets null.
    auto* sequence = context.model.model();
    if (sequence == nullptr || context.state.selection.notes.empty())
        return nullptr;
    context.state.panels.helpShown = false;
    // The callbacks below run long after this function has returned, so they hold the context by
    // pointer.
    const auto* c = &context;

    DialogSessionKind<dialogs::RampDialog, RampRun> ramp;
    ramp.name = kind;
    ramp.takeSnapshot = [c] { return noteEditSessions::selectedNotes (*c); };
    ramp.compute = [] (const NoteList& snapshot, const RampRun& run) { return ramped (snapshot, run); };
    ramp.makeDialog = [c] (const NoteList& snapshot) {
        // The first note of the snapshot stands for the whole selection in the dialog: its length
        // limits the ramp time and its pitch at time 0 is the base. front() needs at least one
        // note.
        const auto& first = snapshot.front();
        auto dialog = std::make_unique<dialogs::RampDialog> (*c->services.preferences, *c->services.themes, *c->services.shortcuts);
        dialog->noteLength = first.lengthBeats;
        dialog->basePitch = first.pitchPoints.empty() ? 0.0 : model::evaluatePitchCurve (first.pitchPoints, 0.0);
        // A ramp time of 2 beats on a half-beat note becomes 0.5. The slider is then set without a
        // notification, so opening the dialog does not count as a change.
        if (dialog->timeBeats > dialog->noteLength)
            dialog->timeBeats = dialog->noteLength;
        dialog->timeSlider.setValue (dialog->timeBeats, juce::dontSendNotification);
        if (c->services.processor != nullptr)
            dialog->tempoBpm = processorTempo (*c->services.processor);
        dialog->updateTimeLabel();
        return dialog;
    };
    ramp.settingsOf = runOf;
    ramp.connect = [] (dialogs::RampDialog& dialog, const DialogSessionControls<RampRun>& controls) {
        // The points passed in are ignored: the preview is computed again from the dialog's full
        // settings. The lambda may hold the dialog by reference because the dialog itself owns it.
        dialog.onChange = [preview = controls.preview, &dialog] (std::vector<model::PitchPoint>) { preview (runOf (dialog)); };
        dialog.onApply = controls.apply;
        dialog.onCancel = controls.cancel;
    };
    // The notes stay as they are until a control moves.
    ramp.firstPreview = [] (dialogs::RampDialog&) {};
    ramp.rememberSettings = [c] (const RampRun& run) {
        // The settings go to two places, and quickApplyRamp has to read the same two. The random
        // seed is not among them.
        auto& quick = c->state.quick;
        quick.rampDepth = run.ramp.depthSemitones;
        quick.rampTime = run.ramp.timeBeats;
        quick.rampExtend = run.extend;
        quick.rampEnd = run.ramp.atEnd;
        auto& remembered = c->registries.folderStates.get<RampGeneratorState>();
        remembered.randomDepth = run.randomDepth;
        remembered.shape = run.ramp.curve;
    };
    ramp.baseSize = { 448, 450 };
    ramp.place = nearBottomRight;
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (ramp));
}

void quickApplyRamp (const RollContext& context)
{
    if (context.state.selection.notes.empty())
        return;
    const auto& quick = context.state.quick;
    const auto& remembered = context.registries.folderStates.get<RampGeneratorState>();
    // The seed stays unset, so with random depth on the factor follows each note's id and not its
    // place in the selection.
    RampRun run;
    run.ramp.depthSemitones = quick.rampDepth;
    run.ramp.timeBeats = quick.rampTime;
    run.ramp.atEnd = quick.rampEnd;
    // An empty shape means that none has been remembered yet; the curve RampSettings starts with
    // is then kept.
    if (! remembered.shape.empty())
        run.ramp.curve = remembered.shape;
    run.extend = quick.rampExtend;
    run.randomDepth = remembered.randomDepth;
    // Computed before the edit begins, so the step only swaps the notes in. It reports false when
    // the ramp changed no note.
    const auto result = ramped (noteEditSessions::selectedNotes (context), run);
    keyedits::asOneStep (context, [&result] (model::NoteSequence& sequence) {
        sequence.replaceNotes (result);
        return ! result.empty();
    });
    context.model.syncNotes();
    context.host.repaintRoll();
}

void registerRamp (RollSessions& sessions)
{
    auto& commands = sessions.rollContext().registries.commands;
    auto* all = &sessions;
    auto& bar = sessions.rollContext().registries.folderStates.get<QuickBarActionLinks>();
    // Row 0 here and openDialog[0] below are the same row of the bar and must keep the same index.
    bar.declareRow (0, { "quickRamp" }, { "rampDialog" });
    // The bar's ramp row brings an open ramp forward instead of ramping again behind it.
    bar.openDialog[0] = [all]() -> juce::Component* { return openDialog (*all); };
    commands.add ("rampDialog", "Ramp...", CommandKeys::ctrlOf ("quickRamp"), [all] (const RollContext& c, const juce::KeyPress&) {
        // The key counts as handled even when open returned null because nothing was selected.
        open (*all, c);
        return true;
    });
    // Escape cancels an open ramp once no LFO generator has taken it.
    commands.bindKeyRow ("rampDialogEscape", [all] (const RollContext&, const juce::KeyPress& key) {
        auto* dialog = openDialog (*all);
        // Without an open ramp the key is passed on, so Escape keeps its other uses. dialog is not
        // touched again after onCancel, which ends its session.
        if (key != juce::KeyPress (juce::KeyPress::escapeKey) || dialog == nullptr || ! dialog->onCancel)
            return false;
        dialog->onCancel();
        return true;
    });
    commands.add ("quickRamp", "Quick Ramp", CommandKeys::ofAction ("quickRamp"), [] (const RollContext& c, const juce::KeyPress&) {
        quickApplyRamp (c);
        return true;
    });
}
} // namespace glimmerkey::pianoroll::rampSession
