/*
 * Tracks a sketch's committed revision and the one a running save is about to create.
 * beginSketchRevision prepares the pending values, writeAttributes stores them in the state, and
 * endSketchRevision either makes them current or drops them, so a failed save leaves the committed
 * revision as it was.
 */
#include "model/SketchRevision.h"

namespace glimmerkey::model
{
void SketchRevision::beginSketchRevision (const juce::String& kind)
{
    const auto revisionId = newSketchUuid();
    const auto createdAt = sketchTimestampNow();

    const std::lock_guard<std::mutex> guard (lock);
    if (current.sketchId.isEmpty())
        current.sketchId = newSketchUuid();

    // A non-empty kind is what marks a revision as pending; with an empty one, endSketchRevision
    // commits nothing.
    pendingRevisionKind = kind;
    pendingRevisionId = revisionId;
    pendingCreatedAt = createdAt;
}

void SketchRevision::endSketchRevision (bool succeeded, std::uint64_t notesVersion)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (succeeded && pendingRevisionKind.isNotEmpty())
    {
        // The parent must take the old revision id before the next line replaces it.
        current.parentRevisionId = current.revisionId;
        current.revisionId = pendingRevisionId;
        current.revisionKind = pendingRevisionKind;
        current.createdAt = pendingCreatedAt;
        savedVersion = notesVersion;
    }

    pendingRevisionKind.clear();
    pendingRevisionId.clear();
    pendingCreatedAt.clear();
}

void SketchRevision::markNotesSaved (std::uint64_t notesVersion)
{
    const std::lock_guard<std::mutex> guard (lock);
    savedVersion = notesVersion;
}

void SketchRevision::setIdentity (const SketchIdentity& identity)
{
    const std::lock_guard<std::mutex> guard (lock);
    current = identity;
}

SketchIdentity SketchRevision::identity() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return current;
}

bool SketchRevision::isRevisionPending() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return pendingRevisionKind.isNotEmpty();
}

std::uint64_t SketchRevision::savedNotesVersion() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return savedVersion;
}

void SketchRevision::writeAttributes (juce::XmlElement& root, std::uint64_t currentNotesVersion) const
{
    const std::lock_guard<std::mutex> guard (lock);
    root.setAttribute ("sketchId", current.sketchId);
    // The committed revision is written as the parent, just as a successful end will record it.
    // With r1 committed and r2 pending, the state says revision r2 with parent r1.
    if (pendingRevisionKind.isNotEmpty())
    {
        root.setAttribute ("revisionId", pendingRevisionId);
        root.setAttribute ("parentRevisionId", current.revisionId);
        root.setAttribute ("revisionKind", pendingRevisionKind);
        root.setAttribute ("createdAt", pendingCreatedAt);
        root.setAttribute ("dirty", 0);
    }
    else
    {
        root.setAttribute ("revisionId", current.revisionId);
        root.setAttribute ("parentRevisionId", current.parentRevisionId);
        root.setAttribute ("revisionKind", current.revisionKind);
        root.setAttribute ("createdAt", current.createdAt);
        // Any difference counts, so a version lower than the saved one is dirty too.
        root.setAttribute ("dirty", currentNotesVersion != savedVersion ? 1 : 0);
    }
}
} // namespace glimmerkey::model
