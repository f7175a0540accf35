#include "pianoroll/tidy/TuneSession.h"

#include "dialogs/tidy/TuneDialogFace.h"
#include "model/EditTransaction.h"
#include "model/NotePitchEdits.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/PointSelection.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "prefs/Preferences.h"
#include "theory/BassIndex.h"
#include "theory/CustomTunings.h"
#include "theory/TuningApplication.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

namespace glimmerkey::pianoroll::tuneSession
{
namespace
{
using dialogs::TuneDialogFace;
using NoteList = std::vector<model::NoteData>;

bool onEdoGrid (const RollContext& context)
{
    const int edo = context.state.grid.edo;
    return edo >= 2 && edo != 12;
}

/** The selection set with the note of every selected point. */
std::set<int> notesAndPointNotes (const RollContext& context)
{
    std::set<int> ids;
    for (const int id : context.state.selection.notes)
        ids.insert (id);
    for (const auto& [id, index] : context.state.selection.points)
        ids.insert (id);
    return ids;
}

/** Moves each listed point onto the tuned pitch of its nearest key: the points of one note on a
    copy of it, as the sequence's own point edit would, and every copy back in one replace. */
void retunePoints (const RollContext& context, model::NoteSequence& sequence, const PointSelection& points,
                   const theory::TuningDefinition& tuning, bool automatic, int root, double referenceHz, const NoteList& shown)
{
    context.model.syncNotes();
    const bool followBass = automatic && tuning.rootDependent;
    const std::optional<theory::BassIndex> bass = followBass ? std::optional<theory::BassIndex> (std::in_place, shown, 0.0) : std::nullopt;
    NoteList copies;
    for (const auto& [id, index] : points)
    {
        const auto* note = context.model.notes().findById (id);
        if (note == nullptr || index < 0 || index >= (int) note->pitchPoints.size())
            continue;
        if (copies.empty() || copies.back().id != id)
            copies.push_back (*note); // the pairs come in ascending order: a note's points together
        const auto& point = note->pitchPoints[(size_t) index];
        const int key = (int) std::round (note->noteNumber + point.pitch);
        int r = root;
        if (followBass)
        {
            const double beat = note->startBeat + note->lengthBeats * point.time;
            const bool atEnd = note->lengthBeats > 0.0 && beat >= note->startBeat + note->lengthBeats - 1.0e-9;
            r = bass->pitchClassAt (beat, id, atEnd);
        }
        const double cents = tuning.centsOffset (key, r, referenceHz);
        if (index < (int) copies.back().pitchPoints.size())
            model::pitchedits::movePitchPoint (copies.back(), index, point.time, (key - note->noteNumber) + cents / 100.0);
    }
    sequence.replaceNotes (copies);
}

/** What the dialog's Apply chose; no tuning when its choice is not one of its list. */
struct TuneChoice
{
    std::optional<theory::TuningDefinition> tuning;
    int index = 0;
    int root = 0;
    double referenceHz = 440.0;
    bool automaticRoot = true;
};

TuneChoice choiceOf (const TuneDialogFace& dialog)
{
    TuneChoice choice;
    choice.index = dialog.chosenTuning();
    if (choice.index >= 0 && choice.index < (int) dialog.tunings().size())
        choice.tuning = dialog.tunings()[(size_t) choice.index];
    choice.root = dialog.chosenRoot();
    choice.referenceHz = dialog.referenceHz();
    choice.automaticRoot = dialog.automaticRoot();
    return choice;
}

void remember (const RollContext& context, const TuneChoice& choice)
{
    auto& last = context.registries.folderStates.get<LastTune>();
    last.has = true;
    last.index = choice.index;
    last.root = choice.root;
    last.referenceHz = choice.referenceHz;
    last.fixedRoot = ! choice.automaticRoot;
}

/** Opens the session's dialog with the notes to show and its Apply; null without a linked maker. */
TuneDialogFace* open (RollSessions& sessions, const RollContext& context, NoteList shown,
                      std::function<void (const TuneChoice&)> applyChoice, std::function<bool()> refuseApply = {})
{
    auto* sequence = context.model.model();
    const auto& make = context.registries.folderStates.get<TuneLinks>().makeDialog;
    if (sequence == nullptr || ! make)
        return nullptr;
    const auto* c = &context;

    // No preview: the notes change only at Apply. An open tune dialog goes at once, without its
    // callbacks.
    DialogSessionKind<TuneDialogFace, TuneChoice> tune;
    tune.name = kind;
    tune.needsNotes = false;
    tune.makeDialog = [make, shown = std::make_shared<NoteList> (std::move (shown))] (const NoteList&) {
        auto dialog = make();
        if (dialog != nullptr)
            dialog->setNotes (std::move (*shown));
        return dialog;
    };
    tune.settingsOf = choiceOf;
    tune.connect = [] (TuneDialogFace& dialog, const DialogSessionControls<TuneChoice>& controls) {
        dialog.onApply = controls.apply;
        dialog.onCancel = controls.cancel;
    };
    tune.firstPreview = [] (TuneDialogFace&) {};
    tune.refuseApply = [refuseApply] (const TuneChoice& choice) { return (refuseApply && refuseApply()) || ! choice.tuning.has_value(); };
    tune.alsoInApplyStep = [c, applyChoice] (const TuneChoice& choice) {
        applyChoice (choice);
        remember (*c, choice);
    };
    tune.baseSize = { 460, 480 };
    tune.place = [] (juce::Rectangle<int> roll, juce::Point<int> size) { return placeIn (roll, size).getPosition(); };
    // The dialog does not take the keys: they stay with the roll (and a roll not on screen has
    // no focus to give).
    tune.takesFocus = false;
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (tune));
}
} // namespace

juce::Rectangle<int> placeIn (juce::Rectangle<int> roll, juce::Point<int> size)
{
    return { std::max (10, roll.getWidth() - size.x - 20), std::max (30, (roll.getHeight() - size.y) / 2), size.x, size.y };
}

TuneDialogFace* openDialog (const RollSessions& sessions)
{
    auto* session = sessions.find (kind);
    return session != nullptr ? dynamic_cast<TuneDialogFace*> (session->dialog.get()) : nullptr;
}

TuneDialogFace* openOnSelection (RollSessions& sessions, const RollContext& context)
{
    const auto ids = notesAndPointNotes (context);
    if (ids.empty())
        return nullptr;
    if (onEdoGrid (context))
    {
        context.showToast (edoNotice, 4000);
        return nullptr;
    }
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    // The notes are copied once from the sequence and then moved: on a large selection each
    // further copy costs as much as the rest of the opening.
    auto all = sequence->copyNotes();
    NoteList shown;
    shown.reserve (std::min (all.size(), ids.size()));
    for (auto& n : all)
        if (ids.count (n.id) != 0)
            shown.push_back (std::move (n));
    if (shown.empty())
        return nullptr;

    std::set<int> wholeNotes;
    for (const int id : context.state.selection.notes)
        wholeNotes.insert (id);
    PointSelection points;
    for (const auto& [id, index] : context.state.selection.points)
        if (wholeNotes.count (id) == 0)
            points.insert (id, index);
    const auto* c = &context;
    // Selected points are retuned over the bass of the notes shown: a copy kept only for them.
    const auto shownNotes = std::make_shared<const NoteList> (points.empty() ? NoteList {} : shown);
    return open (sessions, context, std::move (shown), [c, sequence, wholeNotes, points, shownNotes] (const TuneChoice& choice) {
        const auto& tuning = *choice.tuning;
        const bool automatic = choice.automaticRoot;
        if (! wholeNotes.empty())
            theory::applyTuning (*sequence, wholeNotes, tuning, ! automatic, choice.root, choice.referenceHz);
        if (! points.empty())
            retunePoints (*c, *sequence, points, tuning, automatic, choice.root, choice.referenceHz, *shownNotes);
    },
    // A grid switched to N-EDO meanwhile: nothing changes and the dialog stays.
    [c] { return onEdoGrid (*c); });
}

TuneDialogFace* openOnPoints (RollSessions& sessions, const RollContext& context)
{
    const auto& selected = context.state.selection.points;
    auto* sequence = context.model.model();
    if (selected.empty() || sequence == nullptr)
        return nullptr;
    context.model.syncNotes();
    NoteList proxies;
    for (const auto& [id, index] : selected)
    {
        const auto* note = context.model.notes().findById (id);
        if (note == nullptr || index < 0 || index >= (int) note->pitchPoints.size())
            continue;
        const auto& point = note->pitchPoints[(size_t) index];
        model::NoteData proxy;
        proxy.noteNumber = (int) std::round (note->noteNumber + point.pitch);
        proxy.id = id;
        proxy.startBeat = note->startBeat + point.time * note->lengthBeats;
        proxy.lengthBeats = 0.0;
        proxies.push_back (proxy);
    }
    if (proxies.empty())
        return nullptr;
    PointSelection points;
    for (const auto& [id, index] : selected)
        points.insert (id, index);
    const auto* c = &context;
    return open (sessions, context, std::move (proxies), [c, sequence, points] (const TuneChoice& choice) {
        // This form always uses the fixed root.
        retunePoints (*c, *sequence, points, *choice.tuning, false, choice.root, choice.referenceHz, {});
    });
}

void repeatLast (const RollContext& context)
{
    const auto& last = context.registries.folderStates.get<LastTune>();
    auto* sequence = context.model.model();
    if (! last.has || sequence == nullptr)
        return;
    const auto ids = notesAndPointNotes (context);
    if (ids.empty())
        return;
    auto list = theory::builtInTunings();
    for (auto& custom : theory::loadCustomTunings())
        list.push_back (std::move (custom));
    if (last.index < 0 || last.index >= (int) list.size())
        return;
    {
        model::EditTransaction step (*sequence);
        theory::applyTuning (*sequence, ids, list[(size_t) last.index], last.fixedRoot, last.root, last.referenceHz);
        step.commit();
    }
    context.model.syncNotes();
    context.host.repaintRoll();
}

void tuneAction (RollSessions& sessions, const RollContext& context)
{
    const auto& last = context.registries.folderStates.get<LastTune>();
    // Only points selected, or nothing applied yet: the dialog.
    if (last.has && ! context.state.selection.notes.empty())
        repeatLast (context);
    else
        openOnSelection (sessions, context);
}
} // namespace glimmerkey::pianoroll::tuneSession
