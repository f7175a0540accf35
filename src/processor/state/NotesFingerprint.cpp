#include "processor/state/NotesFingerprint.h"

namespace glimmerkey::processor::state
{
std::optional<juce::String> NotesFingerprint::fingerprint (const std::vector<model::NoteData>& notes,
                                                           std::uint64_t notesVersion, int patternId,
                                                           const model::NotesDocumentInfo& info)
{
    if ((int) notes.size() > model::maxHashedNotes)
        return std::nullopt;

    const std::lock_guard<std::mutex> guard (lock);
    if (cached.isEmpty() || cachedVersion != notesVersion || cachedPattern != patternId)
    {
        cached = model::notesDocumentHash (notes, info);
        cachedVersion = notesVersion;
        cachedPattern = patternId;
    }
    return cached;
}

juce::String NotesFingerprint::cachedValue() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return cached;
}
} // namespace glimmerkey::processor::state
