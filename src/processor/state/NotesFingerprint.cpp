#include "processor/state/NotesFingerprint.h"

namespace glimmerkey::processor::state
{
std::optional<juce::String> NotesFingerprint::fingerprint (const std::vector<model::NoteData>& notes,
                                                           std::uint64_t notesVersion, int patternId,
                                                           const model::NotesDocumentInfo& info)
{
    if ((int) notes.size() > model::maxHashedNotes)
        return std::nullopt;

    if (auto value = cachedFor (notesVersion, patternId, info))
        return value;
    // Made outside the lock: another thread's save need not wait for this one's hashing.
    const auto value = model::notesDocumentHash (notes, info);
    store (value, notesVersion, patternId, info);
    return value;
}

namespace
{
bool sameInfo (const model::NotesDocumentInfo& a, const model::NotesDocumentInfo& b) noexcept
{
    return a.appVersion == b.appVersion && a.patternName == b.patternName && a.tempoBpm == b.tempoBpm
           && a.timeSigNumerator == b.timeSigNumerator && a.timeSigDenominator == b.timeSigDenominator;
}
} // namespace

std::optional<juce::String> NotesFingerprint::cachedFor (std::uint64_t notesVersion, int patternId,
                                                         const model::NotesDocumentInfo& info) const
{
    const std::lock_guard<std::mutex> guard (lock);
    // The document hashed holds the tempo and time signature too: a sketch opened over the same
    // notes with another tempo has another fingerprint.
    if (cached.isEmpty() || cachedVersion != notesVersion || cachedPattern != patternId || ! sameInfo (cachedInfo, info))
        return std::nullopt;
    return cached;
}

void NotesFingerprint::store (const juce::String& value, std::uint64_t notesVersion, int patternId,
                              const model::NotesDocumentInfo& info)
{
    const std::lock_guard<std::mutex> guard (lock);
    cached = value;
    cachedVersion = notesVersion;
    cachedPattern = patternId;
    cachedInfo = info;
}

juce::String NotesFingerprint::cachedValue() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return cached;
}
} // namespace glimmerkey::processor::state
