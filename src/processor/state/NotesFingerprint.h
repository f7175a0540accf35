#pragma once

#include "model/NotesDocument.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace glimmerkey::processor::state
{
/** The saved state's notes fingerprint ("nativeSha256") with its cache: the hash of the notes
    document is made again only when the notes version, the bound pattern or what the document
    says beside the notes (tempo, time signature, pattern name) changed, so repeated saves of an
    unchanged sketch cost no hashing. Safe on any thread. */
class NotesFingerprint
{
public:
    /** The fingerprint of `notes` (version `notesVersion`, bound pattern `patternId`); nothing
        (and the cache is untouched) above 20000 notes. */
    std::optional<juce::String> fingerprint (const std::vector<model::NoteData>& notes, std::uint64_t notesVersion,
                                             int patternId, const model::NotesDocumentInfo& info);

    /** The cached fingerprint when it is the one of this version, pattern and document info. */
    std::optional<juce::String> cachedFor (std::uint64_t notesVersion, int patternId, const model::NotesDocumentInfo& info) const;

    /** Caches a fingerprint made elsewhere (while the saved state's notes were written). */
    void store (const juce::String& value, std::uint64_t notesVersion, int patternId, const model::NotesDocumentInfo& info);

    /** The cached value (tests). */
    juce::String cachedValue() const;

private:
    mutable std::mutex lock;
    juce::String cached;
    std::uint64_t cachedVersion = 0;
    int cachedPattern = 0;
    model::NotesDocumentInfo cachedInfo;
};
} // namespace glimmerkey::processor::state
