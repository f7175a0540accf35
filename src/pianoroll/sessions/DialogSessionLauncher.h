#pragma once

#include "pianoroll/sessions/RollSessions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace glimmerkey::pianoroll
{
/** What one kind of edit dialog tells the shared launcher. `Dialog` is a component with a
    settings record and the callbacks the launcher installs:

        Settings settings;
        std::function<void (const Settings&)> onChange;   // a control changed: preview
        std::function<void()> onApply;                    // Apply button or Return
        std::function<void()> onCancel;                   // Cancel, the close box or Escape */
template <typename Dialog>
struct DialogSessionKind
{
    using Settings = decltype (std::declval<Dialog&>().settings);
    using NoteList = RollSessions::NoteList;

    std::string name;
    /** Opens nothing, silently, when the snapshot is empty. */
    bool needsNotes = true;
    /** The result may leave snapshot notes out: each preview writes the snapshot back first. */
    bool restoreBeforePreview = true;
    /** The notes the session works on, copied as they are when it opens. */
    std::function<NoteList()> takeSnapshot;
    /** The session's notes for the settings, from the snapshot (copies carrying their ids). */
    std::function<NoteList (const NoteList& snapshot, const Settings& settings)> compute;
    /** The kind's live changes beside the notes (see RollSessions::SideChanges). */
    std::function<RollSessions::SideChanges()> side;
    /** Builds and fills the dialog for the snapshot (its settings from the remembered ones). */
    std::function<std::unique_ptr<Dialog> (const NoteList& snapshot)> makeDialog;
    /** Apply: run first (remember the settings), and inside the undo step (the kind's other
        changes kept with the notes). */
    std::function<void (const Settings&)> rememberSettings;
    std::function<void (const Settings&)> alsoInApplyStep;
    /** The dialog's size before the UI scale, and where it goes inside the roll for its scaled
        size (the top-left corner). */
    juce::Point<int> baseSize { 400, 240 };
    std::function<juce::Point<int> (juce::Rectangle<int> roll, juce::Point<int> size)> place;
};

/** Opens a session of `kind` on `sequence` with its dialog: an open one of the same kind is
    cancelled first, the snapshot taken, the dialog built, wired, sized (base size x `uiScale`,
    truncated), placed, shown in front with the focus, and one preview of its first settings runs.
    Returns the dialog, or null when the kind needs notes and there were none. */
template <typename Dialog>
Dialog* openDialogSession (RollSessions& sessions, model::NoteSequence& sequence, juce::Rectangle<int> rollBounds,
                           float uiScale, DialogSessionKind<Dialog> kindToOpen)
{
    using Settings = typename DialogSessionKind<Dialog>::Settings;
    using NoteList = RollSessions::NoteList;
    auto kind = std::make_shared<const DialogSessionKind<Dialog>> (std::move (kindToOpen));

    auto* session = sessions.open (kind->name, sequence, kind->takeSnapshot, kind->side, kind->needsNotes);
    if (session == nullptr)
        return nullptr;
    auto owned = kind->makeDialog != nullptr ? kind->makeDialog (session->edit.snapshot()) : std::make_unique<Dialog>();
    auto* dialog = owned.get();

    auto computeFor = [kind] (const Settings& settings) -> EditSession::Compute {
        if (kind->compute == nullptr)
            return {};
        return [kind, settings] (const NoteList& snapshot) { return kind->compute (snapshot, settings); };
    };
    // The dialog owns these callbacks; each finds its session again by the dialog and does
    // nothing once that session has closed, or once the roll has gone while the closed dialog
    // waited for its deletion.
    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    dialog->onChange = [all, sessionOf, kind, computeFor] (const Settings& settings) {
        if (auto* s = sessionOf())
            all->preview (*s, computeFor (settings), kind->restoreBeforePreview);
    };
    dialog->onApply = [all, sessionOf, dialog, kind, computeFor] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        const Settings settings = dialog->settings;
        if (kind->rememberSettings)
            kind->rememberSettings (settings);
        std::function<void()> inStep;
        if (kind->alsoInApplyStep)
            inStep = [kind, settings] { kind->alsoInApplyStep (settings); };
        all->apply (*s, computeFor (settings), inStep);
    };
    dialog->onCancel = [all, sessionOf] {
        if (auto* s = sessionOf())
            all->cancel (*s);
    };

    const juce::Point<int> size { (int) ((float) kind->baseSize.x * uiScale), (int) ((float) kind->baseSize.y * uiScale) };
    const auto topLeft = kind->place != nullptr ? kind->place (rollBounds, size) : juce::Point<int>();
    dialog->setBounds (topLeft.x, topLeft.y, size.x, size.y);

    sessions.attachDialog (*session, std::move (owned));
    sessions.preview (*session, computeFor (dialog->settings), kind->restoreBeforePreview);
    return dialog;
}
} // namespace glimmerkey::pianoroll
