#include "processor/state/NotesFingerprint.h"

namespace glimmerkey::processor::state
{
std::optional<juce::String> NotesFingerprint::fingerprint (const std::vector<model::NoteData>& notes,
                                                           std::uint64_t notesVersion, int patternId,
                                                           const model::NotesDocumentInfo& info)
{
    if ((int) notes.size() > model::maxHashedNotes)
        return std::nullopt;

    if (auto value = cachedFor (notesVersion, patternId))
        return value;
    // Made outside the lock: another thread's save need not wait for this one's hashing.
    const auto value = model::notesDocumentHash (notes, info);
    store (value, notesVersion, patternId);
    return value;
}

std::optional<juce::String> NotesFingerprint::cachedFor (std::uint64_t notesVersion, int patternId) const
{
    const std::lock_guard<std::mutex> guard (lock);
    if (cached.isEmpty() || cachedVersion != notesVersion || cachedPattern != patternId)
        return std::nullopt;
    return cached;
}

void NotesFingerprint::store (const juce::String& value, std::uint64_t notesVersion, int patternId)
{
    const std::lock_guard<std::mutex> guard (lock);
    cached = value;
    cachedVersion = notesVersion;
    cachedPattern = patternId;
}

juce::String NotesFingerprint::cachedValue() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return cached;
}
} // namespace glimmerkey::processor::state
