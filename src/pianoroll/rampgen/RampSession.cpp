#include "pianoroll/rampgen/RampSession.h"

#include "dialogs/ramp/RampDialog.h"
#include "model/CurveEvaluation.h"
#include "model/NoteRetiming.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/curves/RampedNote.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/RollCommandTable.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "prefs/Preferences.h"

#include <algorithm>

namespace glimmerkey::pianoroll::rampSession
{
namespace
{
using NoteList = RollSessions::NoteList;

/** One ramp over the notes: each copy retimed and given its ramped points. */
struct RampRun
{
    dialogs::RampSettings ramp;
    bool extend = false, randomDepth = false;
    std::optional<std::uint32_t> seed; ///< with a seed the factor counts the note's place, without it its id
};

NoteList ramped (const NoteList& notes, const RampRun& run)
{
    NoteList out;
    out.reserve (notes.size());
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& n = notes[i];
        const double factor = run.randomDepth ? rampedNote::randomDepthFactor (run.seed ? (std::uint32_t) i : (std::uint32_t) n.id, run.seed)
                                              : 1.0;
        auto points = n.pitchPoints;
        std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
        const auto result = rampedNote::build (points, n.startBeat, n.lengthBeats, run.ramp, run.extend, factor);
        if (! result.changed)
            continue;
        auto copy = n;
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
    return { dialog.settings(), dialog.extendMidi, dialog.randomDepth, (std::uint32_t) dialog.randomSeed };
}
} // namespace

dialogs::RampDialog* openDialog (RollSessions& sessions)
{
    return sessions.dialogOf<dialogs::RampDialog> (kind);
}

dialogs::RampDialog* open (RollSessions& sessions, const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr || context.state.selection.notes.empty())
        return nullptr;
    context.state.panels.helpShown = false;
    auto* session = sessions.open (kind, *sequence, [&context] { return noteEditSessions::selectedNotes (context); }, {}, true);
    if (session == nullptr)
        return nullptr;
    const auto& first = session->edit.snapshot().front();
    auto owned = std::make_unique<dialogs::RampDialog>();
    auto* dialog = owned.get();
    dialog->noteLength = first.lengthBeats;
    dialog->basePitch = first.pitchPoints.empty() ? 0.0 : model::evaluatePitchCurve (first.pitchPoints, 0.0);
    if (dialog->timeBeats > dialog->noteLength)
        dialog->timeBeats = dialog->noteLength;
    dialog->timeSlider.setValue (dialog->timeBeats, juce::dontSendNotification);
    if (context.services.processor != nullptr)
        dialog->tempoBpm = processorTempo (*context.services.processor);
    dialog->updateTimeLabel();

    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    const auto computeFor = [] (RampRun run) { return [run] (const NoteList& snapshot) { return ramped (snapshot, run); }; };
    dialog->onChange = [all, sessionOf, dialog, computeFor] (std::vector<model::PitchPoint>) {
        if (auto* s = sessionOf())
            all->preview (*s, computeFor (runOf (*dialog)), true);
    };
    const auto* c = &context;
    dialog->onApply = [all, sessionOf, dialog, computeFor, c] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        auto& quick = c->state.quick;
        quick.rampDepth = dialog->depth();
        quick.rampTime = dialog->timeBeats;
        quick.rampExtend = dialog->extendMidi;
        quick.rampEnd = dialog->atEnd;
        auto& remembered = c->registries.folderStates.get<RampGeneratorState>();
        remembered.randomDepth = dialog->randomDepth;
        remembered.shape = dialog->curveCanvas.points;
        all->apply (*s, computeFor (runOf (*dialog)));
    };
    dialog->onCancel = [all, sessionOf] {
        if (auto* s = sessionOf())
            all->cancel (*s);
    };
    const float scale = context.services.preferences->uiScaleFactor();
    const auto roll = sessions.rollComponent().getLocalBounds();
    const int w = (int) (448.0f * scale), h = (int) (450.0f * scale);
    dialog->setBounds (std::max (10, roll.getWidth() - w - 20), std::max (30, roll.getHeight() - h - 70), w, h);
    sessions.attachDialog (*session, std::move (owned));
    return dialog;
}

void quickApplyRamp (const RollContext& context)
{
    if (context.state.selection.notes.empty())
        return;
    const auto& quick = context.state.quick;
    const auto& remembered = context.registries.folderStates.get<RampGeneratorState>();
    RampRun run;
    run.ramp.depthSemitones = quick.rampDepth;
    run.ramp.timeBeats = quick.rampTime;
    run.ramp.atEnd = quick.rampEnd;
    if (! remembered.shape.empty())
        run.ramp.curve = remembered.shape;
    run.extend = quick.rampExtend;
    run.randomDepth = remembered.randomDepth;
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
    commands.add ("rampDialog", "Ramp...", CommandKeys::ctrlOf ("quickRamp"), [all] (const RollContext& c, const juce::KeyPress&) {
        open (*all, c);
        return true;
    });
    // Escape cancels an open ramp once no LFO generator has taken it.
    commands.bindKeyRow ("rampDialogEscape", [all] (const RollContext&, const juce::KeyPress& key) {
        auto* dialog = openDialog (*all);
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
