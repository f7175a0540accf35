#pragma once

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/sessions/RollSessions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace dialogSessionDetail
{
template <typename Dialog, typename = void>
struct HasSettingsMember : std::false_type
{
};
template <typename Dialog>
struct HasSettingsMember<Dialog, std::void_t<decltype (std::declval<Dialog&>().settings)>> : std::true_type
{
};
template <typename Dialog>
using SettingsMemberOf = std::decay_t<decltype (std::declval<Dialog&>().settings)>;

template <typename Dialog, typename Settings, typename = void>
struct HasStandardCallbacks : std::false_type
{
};
template <typename Dialog, typename Settings>
struct HasStandardCallbacks<Dialog, Settings,
                            std::void_t<decltype (std::declval<Dialog&>().onChange = std::function<void (const Settings&)>()),
                                        decltype (std::declval<Dialog&>().onApply = std::function<void()>()),
                                        decltype (std::declval<Dialog&>().onCancel = std::function<void()>())>>
    : std::true_type
{
};
/** The settings record of a dialog that has one; else the settings it last previewed. */
template <typename Dialog, typename Settings>
Settings settingsShownBy (const Dialog& dialog, const Settings& lastPreviewed)
{
    if constexpr (HasSettingsMember<Dialog>::value)
        return dialog.settings;
    else
        return lastPreviewed;
}

/** Brings the roll's copy of the notes up to date and repaints it, after a kind's own write. */
inline void refreshRoll (const RollSessions& sessions)
{
    sessions.rollContext().model.syncNotes();
    sessions.rollContext().host.repaintRoll();
}
} // namespace dialogSessionDetail

/** What the launcher gives a dialog to drive its session with: a preview of these settings, Apply
    (with the dialog's settings) and Cancel. Each does nothing once its session has closed. */
template <typename Settings>
struct DialogSessionControls
{
    std::function<void (const Settings&)> preview;
    std::function<void()> apply;
    /** Apply by another of the dialog's buttons (Bake, Keep live): `alsoInStep` joins the kind's
        changes in the undo step, `after` runs once the session has closed (then the roll is
        synced and repainted). Either may be empty. */
    std::function<void (std::function<void()> alsoInStep, std::function<void()> after)> applyWith;
    std::function<void()> cancel;
    /** Writes the session's notes back as they were at opening (a note edited beside it keeps
        the edit) without previewing, for a dialog that changes what its next preview works on (a
        scope switch); false, doing nothing, once the session has closed. */
    std::function<bool()> giveBack;
};

/** What one kind of edit dialog tells the shared launcher. By default `Dialog` is a component with
    a settings record and the callbacks the launcher installs:

        Settings settings;
        std::function<void (const Settings&)> onChange;   // a control changed: preview
        std::function<void()> onApply;                    // Apply button or Return
        std::function<void()> onCancel;                   // Cancel, the close box or Escape

    A dialog of another shape names its `Settings` (what a change reports), how they are read
    (`settingsOf`) and how its callbacks reach the controls (`connect`). */
template <typename Dialog, typename Settings = dialogSessionDetail::SettingsMemberOf<Dialog>>
struct DialogSessionKind
{
    using NoteList = RollSessions::NoteList;

    std::string name;
    /** Opens nothing, silently, when the snapshot is empty. */
    bool needsNotes = true;
    /** The result may leave snapshot notes out: each preview writes the snapshot back first. */
    bool restoreBeforePreview = true;
    /** The same decided at each preview (a scope the dialog switches), in place of the above. */
    std::function<bool()> restoreBeforeEachPreview;
    /** The notes the session works on, copied as they are when it opens. */
    std::function<NoteList()> takeSnapshot;
    /** The session's notes for the settings, from the snapshot (copies carrying their ids). */
    std::function<NoteList (const NoteList& snapshot, const Settings& settings)> compute;
    /** A preview that rewrites every note: written over the last preview's result, whose storage
        it keeps (EditSession::previewInto); Apply still keeps `compute`'s result. */
    std::function<void (const NoteList& snapshot, const Settings& settings, NoteList& result)> computeInto;
    /** A preview that rewrites every note, computed as changes to the snapshot (only the notes
        it changes are copied: EditSession::previewChanged), in place of both above; Apply still
        keeps `compute`'s result. */
    std::function<void (const NoteList& snapshot, const Settings& settings, EditSession::ChangedNotes& changed)> computeChanged;
    /** A preview's changes beside the notes (the groove on the grid), made just before them. */
    std::function<void (const Settings&)> beforePreview;
    /** A preview that is not a note list written over the snapshot (notes replaced by new ones,
        a join, simplified curves), which may show its figures in the dialog: run in place of
        `compute`'s preview, then the roll is synced and repainted. */
    std::function<void (Dialog&, const Settings&)> showPreview;
    /** The kind's live changes beside the notes (see RollSessions::SideChanges). */
    std::function<RollSessions::SideChanges()> side;
    /** Runs once the session is open with its snapshot, before the dialog is built. */
    std::function<void (const NoteList& snapshot)> opened;
    /** Builds and fills the dialog for the snapshot (its settings from the remembered ones). A
        null dialog closes the session again (as Cancel) and opens nothing. */
    std::function<std::unique_ptr<Dialog> (const NoteList& snapshot)> makeDialog;
    /** The settings the dialog shows now. Without it: its `settings` member, or for a dialog
        without one the settings of the last preview. */
    std::function<Settings (const Dialog&)> settingsOf;
    /** Wires the dialog's own callbacks to the controls; without it the standard ones above. */
    std::function<void (Dialog&, const DialogSessionControls<Settings>&)> connect;
    /** Runs the first preview once the dialog is shown; without it one preview of its settings.
        A dialog that reports its own first change, or a kind that previews nothing until a
        control moves, says so here. */
    std::function<void (Dialog&)> firstPreview;
    /** Apply does nothing, and the dialog stays, while this says so (a grid switched meanwhile). */
    std::function<bool (const Settings&)> refuseApply;
    /** Apply: run first (remember the settings), and inside the undo step (the kind's other
        changes kept with the notes). */
    std::function<void (const Settings&)> rememberSettings;
    std::function<void (const Settings&)> alsoInApplyStep;
    /** A session opened on no notes keeps no step: its Apply cancels it, then makes the apply's
        other changes (a groove set up before drawing still goes on the grid). */
    bool emptyApplyCancels = false;
    /** A kind whose result records an undo step of its own (lane curves, which are not the
        session's notes): Apply runs it in place of the session's step, then closes the session as
        Cancel does, its side changes having nothing left to put back. */
    std::function<void (const Settings&)> keepOwnResult;
    /** Cancel remembers the settings too (a panel whose choices stay however it closes). */
    bool rememberOnCancel = false;
    /** Run once the session has closed by Apply or Cancel (the selection the roll shows after),
        then the roll is synced and repainted. */
    std::function<void()> afterApply, afterCancel;
    /** The dialog's size before the UI scale, and where it goes inside the roll for its scaled
        size (the top-left corner). */
    juce::Point<int> baseSize { 400, 240 };
    /** The dialog's size at a UI scale, for one that is not its base size scaled throughout. */
    std::function<juce::Point<int> (float uiScale)> sizeAt;
    /** The size the dialog asks for itself once filled (one that fits itself to its rows and
        the UI scale), in place of both. */
    std::function<juce::Point<int> (const Dialog&)> sizeOf;
    std::function<juce::Point<int> (juce::Rectangle<int> roll, juce::Point<int> size)> place;
    /** False: the dialog leaves the keys to the roll, which takes the focus (a dialog without
        keys of its own). */
    bool takesFocus = true;
};

/** Where most generator panels go: near the roll's bottom-right corner, at least 10 from its left
    and 30 from its top. */
inline juce::Point<int> nearBottomRight (juce::Rectangle<int> roll, juce::Point<int> size)
{
    return { std::max (10, roll.getWidth() - size.x - 20), std::max (30, roll.getHeight() - size.y - 70) };
}

/** Where the tidy panels go: centred across the roll, low, with its top at most 62 % down. */
inline juce::Point<int> lowerMiddle (juce::Rectangle<int> roll, juce::Point<int> size)
{
    const int x = std::max ((roll.getWidth() - size.x) / 2, 0);
    const int lower = (int) (roll.getHeight() * 0.62);
    const int y = lower < 0 ? 0 : std::min (std::max (roll.getHeight() - size.y - 8, 0), lower);
    return { x, y };
}

/** Opens a session of `kind` on `sequence` with its dialog: an open one of the same kind is
    cancelled first, the snapshot taken, the dialog built, wired, sized (base size x `uiScale`,
    truncated), placed, shown in front with the focus (unless it leaves it to the roll), and its
    first preview runs. Returns the dialog, or null when the kind needs notes and there were none
    or its maker made no dialog. */
template <typename Dialog, typename Settings>
Dialog* openDialogSession (RollSessions& sessions, model::NoteSequence& sequence, juce::Rectangle<int> rollBounds,
                           float uiScale, DialogSessionKind<Dialog, Settings> kindToOpen)
{
    using NoteList = RollSessions::NoteList;
    auto kind = std::make_shared<const DialogSessionKind<Dialog, Settings>> (std::move (kindToOpen));

    auto* session = sessions.open (kind->name, sequence, kind->takeSnapshot, kind->side, kind->needsNotes);
    if (session == nullptr)
        return nullptr;
    if (kind->opened)
        kind->opened (session->edit.snapshot());
    std::unique_ptr<Dialog> owned;
    if (kind->makeDialog != nullptr)
        owned = kind->makeDialog (session->edit.snapshot());
    else if constexpr (std::is_default_constructible_v<Dialog>)
        owned = std::make_unique<Dialog>();
    if (owned == nullptr)
    {
        sessions.cancel (*session);
        return nullptr;
    }
    auto* dialog = owned.get();

    auto computeFor = [kind] (const Settings& settings) -> EditSession::Compute {
        if (kind->compute == nullptr)
            return {};
        return [kind, settings] (const NoteList& snapshot) { return kind->compute (snapshot, settings); };
    };
    // A dialog without a settings record applies what it last previewed.
    const bool keepsLastPreviewed = kind->settingsOf == nullptr && ! dialogSessionDetail::HasSettingsMember<Dialog>::value;
    auto lastPreviewed = std::make_shared<Settings>();
    const auto settingsNow = [kind, dialog, lastPreviewed]() -> Settings {
        if (kind->settingsOf)
            return kind->settingsOf (*dialog);
        return dialogSessionDetail::settingsShownBy (*dialog, *lastPreviewed);
    };
    // The dialog owns these callbacks; each finds its session again by the dialog and does
    // nothing once that session has closed, or once the roll has gone while the closed dialog
    // waited for its deletion.
    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    DialogSessionControls<Settings> controls;
    controls.preview = [all, sessionOf, dialog, kind, computeFor, keepsLastPreviewed, lastPreviewed] (const Settings& settings) {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        if (keepsLastPreviewed)
            *lastPreviewed = settings;
        // A control moved or a field typed into calls in from outside the roll's input (a typed
        // value arrives later still, from the message loop): a kind's own preview without the
        // memory for it is refused here, as the session's preview is, and the dialog stays.
        const bool shownByKind = outOfMemory::refusing (all->rollContext(), [&] {
            {
                // A kind that writes its preview itself (curves, lanes) writes it as a preview
                // too, so that an edit made beside the dialog is recorded without it.
                model::NoteSequence::PreviewWrite write (s->edit.sequence());
                if (kind->beforePreview)
                    kind->beforePreview (settings);
                if (kind->showPreview)
                    kind->showPreview (*dialog, settings);
            }
            if (kind->showPreview == nullptr)
                return false;
            dialogSessionDetail::refreshRoll (*all);
            return true;
        });
        if (shownByKind)
            return;
        const bool restoreFirst = kind->restoreBeforeEachPreview ? kind->restoreBeforeEachPreview() : kind->restoreBeforePreview;
        // A step of only the changed notes writes over the last preview: a kind that wants the
        // snapshot back first takes the whole-list path.
        if (kind->computeChanged && ! restoreFirst)
            all->previewChanged (*s, [kind, settings] (const NoteList& snapshot, EditSession::ChangedNotes& changed) {
                kind->computeChanged (snapshot, settings, changed);
            });
        else if (kind->computeInto)
            all->previewInto (
                *s, [kind, settings] (const NoteList& snapshot, NoteList& result) { kind->computeInto (snapshot, settings, result); },
                restoreFirst);
        else
            all->preview (*s, computeFor (settings), restoreFirst);
    };
    // Throws std::bad_alloc when the memory for the step is not there (the sketch and the dialog
    // left on its preview): a caller with a refusal of its own (the chop's Save) learns of it.
    controls.applyWith = [all, sessionOf, kind, computeFor, settingsNow] (std::function<void()> alsoInStep, std::function<void()> after) {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        const Settings settings = settingsNow();
        if (kind->refuseApply && kind->refuseApply (settings))
            return;
        if (kind->rememberSettings)
            kind->rememberSettings (settings);
        std::function<void()> inStep;
        if (kind->alsoInApplyStep || alsoInStep)
            inStep = [kind, settings, alsoInStep] {
                if (kind->alsoInApplyStep)
                    kind->alsoInApplyStep (settings);
                if (alsoInStep)
                    alsoInStep();
            };
        if (kind->keepOwnResult)
        {
            kind->keepOwnResult (settings);
            all->cancel (*s);
        }
        else if (kind->emptyApplyCancels && s->edit.isEmpty())
        {
            all->cancel (*s);
            if (inStep)
                inStep();
        }
        else
            all->apply (*s, computeFor (settings), inStep);
        if (kind->afterApply || after)
        {
            if (kind->afterApply)
                kind->afterApply();
            if (after)
                after();
            dialogSessionDetail::refreshRoll (*all);
        }
    };
    // The dialog's buttons call in from outside the roll's input: an Apply without the memory for
    // it is refused here (the roll warns) and the dialog stays on its preview.
    controls.apply = [applyWith = controls.applyWith, all, alive] {
        if (alive.expired())
            return;
        outOfMemory::refusing (all->rollContext(), [&] {
            applyWith ({}, {});
            return true;
        });
    };
    controls.cancel = [all, sessionOf, kind, settingsNow] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        outOfMemory::refusing (all->rollContext(), [&] {
            if (kind->rememberOnCancel && kind->rememberSettings)
                kind->rememberSettings (settingsNow());
            all->cancel (*s);
            if (kind->afterCancel)
            {
                kind->afterCancel();
                dialogSessionDetail::refreshRoll (*all);
            }
            return true;
        });
    };
    controls.giveBack = [sessionOf] {
        auto* s = sessionOf();
        if (s == nullptr)
            return false;
        s->edit.giveBack();
        return true;
    };
    session->cancelByUser = controls.cancel;
    if (kind->connect)
        kind->connect (*dialog, controls);
    else if constexpr (dialogSessionDetail::HasStandardCallbacks<Dialog, Settings>::value)
    {
        dialog->onChange = controls.preview;
        dialog->onApply = controls.apply;
        dialog->onCancel = controls.cancel;
    }
    else
        jassertfalse; // a dialog of another shape says how it connects

    const auto size = kind->sizeOf != nullptr  ? kind->sizeOf (*dialog)
                      : kind->sizeAt != nullptr ? kind->sizeAt (uiScale)
                                                : juce::Point<int> { (int) ((float) kind->baseSize.x * uiScale), (int) ((float) kind->baseSize.y * uiScale) };
    const auto topLeft = kind->place != nullptr ? kind->place (rollBounds, size) : juce::Point<int>();
    dialog->setBounds (topLeft.x, topLeft.y, size.x, size.y);

    sessions.attachDialog (*session, std::move (owned), kind->takesFocus);
    if (! kind->takesFocus && sessions.rollComponent().isShowing())
        sessions.rollComponent().grabKeyboardFocus();
    if (kind->firstPreview)
        kind->firstPreview (*dialog);
    else
        controls.preview (settingsNow());
    return dialog;
}
} // namespace glimmerkey::pianoroll
