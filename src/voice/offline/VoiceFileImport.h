#pragma once

#include "voice/offline/VoiceFileTranscriber.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::voice
{
/** Turns an audio file of a sung or played melody into notes of a sequence in one step: the file
    is decoded and transcribed (VoiceFileTranscriber) on a worker thread, and the notes are added
    on the message thread as one undoable edit, starting at a chosen beat.

    One file at a time: a request while one runs is refused at once with the recorder's busy
    message. The owner keeps the sequence alive as long as this object; when this object goes
    first, a result still on its way is dropped (the destructor waits for the worker). Message
    thread. */
class VoiceFileImport
{
public:
    struct Outcome
    {
        bool ok = false;
        juce::String message; ///< the error, or a short summary of what was added
        int notesAdded = 0;
    };
    using Done = std::function<void (const Outcome&)>;

    VoiceFileImport();
    ~VoiceFileImport();
    VoiceFileImport (const VoiceFileImport&) = delete;
    VoiceFileImport& operator= (const VoiceFileImport&) = delete;

    /** The audio files a voice import takes: wav, aif, aiff, mp3, flac, ogg (any case). */
    static bool accepts (const juce::File& file);

    /** Starts the import. `done` runs on the message thread when the notes are in (or with the
        error); when a file is still being read it runs at once with ok = false. Returns whether
        the import started. */
    bool start (const juce::File& file, model::NoteSequence& target, double atBeat,
                const VoiceFileTranscriber::Options& options, Done done);

    bool isBusy() const noexcept { return busy.load(); }

    /** Adds transcribed notes at `atBeat` as one undo step; returns how many went in. */
    static int addNotes (model::NoteSequence& target, const std::vector<model::NoteData>& notes, double atBeat);

private:
    std::atomic<bool> busy { false };
    std::shared_ptr<int> token; ///< posted results hold it weakly: gone with this object
    std::thread worker;
};
} // namespace glimmerkey::voice
