#pragma once

#include "model/SketchIdentity.h"

#include <cstdint>
#include <mutex>

namespace glimmerkey::model
{
/** The sketch's identity as the processor keeps it, with the revision pending while a save is in
    progress and the note-list version of the last successful save. Save commands call
    beginSketchRevision before writing the state and endSketchRevision afterwards.

    Every member takes an internal lock, so a host may ask for the saved state on any thread while
    the message thread saves; the audio thread never touches this class. */
class SketchRevision
{
public:
    /** Starts a pending revision of the given kind; creates the sketch id when it is still empty.
        A second call before the end replaces the pending values. */
    void beginSketchRevision (const juce::String& kind);

    /** Commits the pending revision when `succeeded` and one is pending, taking `notesVersion`
        (the main note model's version) as the saved version; clears the pending values always. */
    void endSketchRevision (bool succeeded, std::uint64_t notesVersion);

    /** Records `notesVersion` as saved without touching the identity. */
    void markNotesSaved (std::uint64_t notesVersion);

    /** Replaces the identity (after a state load). A revision pending meanwhile stays pending: the
        save under way still commits as its own revision. */
    void setIdentity (const SketchIdentity& identity);

    SketchIdentity identity() const;
    bool isRevisionPending() const;
    std::uint64_t savedNotesVersion() const;

    /** Writes "sketchId", "revisionId", "parentRevisionId", "revisionKind", "createdAt" and "dirty"
        as the saved state stores them: the pending revision while one is pending (then "dirty" is
        false), else the committed one with "dirty" = notes version differs from the saved one. */
    void writeAttributes (juce::XmlElement& root, std::uint64_t currentNotesVersion) const;

private:
    mutable std::mutex lock;
    SketchIdentity current;
    juce::String pendingRevisionKind, pendingRevisionId, pendingCreatedAt;
    std::uint64_t savedVersion = 0;
};
} // namespace glimmerkey::model
