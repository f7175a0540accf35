/*
 * Transcribes an audio file on a worker thread and puts the notes into the sequence on the message
 * thread. The atomic busy flag is set in start and cleared once the result is handled, so it spans
 * both threads, while a weak reference to the token tells a posted result whether this object
 * still exists. A successful import makes one undo step, or none when no notes came out.
 */
#include "voice/offline/VoiceFileImport.h"

#include "model/NoteSequence.h"
#include "platform/PostFromAnyThread.h"

#include <juce_events/juce_events.h>

namespace glimmerkey::voice
{
VoiceFileImport::VoiceFileImport() : token (std::make_shared<int> (0)) {}

VoiceFileImport::~VoiceFileImport()
{
    // The token goes first: a result posted while the join waits then finds it expired and leaves
    // the sequence alone.
    token.reset();
    if (worker.joinable())
        worker.join();
}

bool VoiceFileImport::accepts (const juce::File& file)
{
    return file.hasFileExtension ("wav;aif;aiff;mp3;flac;ogg");
}

bool VoiceFileImport::start (const juce::File& file, model::NoteSequence& target, double atBeat,
                             const VoiceFileTranscriber::Options& options, Done done)
{
    if (busy.exchange (true))
    {
        if (done)
            done ({ false, "Still busy with the previous file - try again in a moment", 0 });
        return false;
    }
    // A cleared flag does not mean a joined thread: the last worker stays joinable after its work,
    // and assigning over a joinable std::thread would terminate the program.
    if (worker.joinable())
        worker.join();

    std::weak_ptr<int> alive = token;
    auto* sequence = &target;
    auto* flag = &busy;
    worker = std::thread ([file, options, atBeat, alive, sequence, flag, done = std::move (done)]() mutable {
        auto result = std::make_shared<VoiceFileTranscriber::Result> (VoiceFileTranscriber::transcribeFile (file, options));
        const bool posted = platform::postFromAnyThread ([result, alive, sequence, flag, atBeat, done = std::move (done),
                                                          name = file.getFileName()] {
            if (alive.expired())
                return; // the owner, and with it the sequence's user, is gone
            Outcome outcome;
            outcome.ok = result->ok;
            if (! result->ok)
                outcome.message = result->error;
            else if (result->notes.empty())
                outcome.message = "No notes found in " + name;
            else
            {
                outcome.notesAdded = addNotes (*sequence, result->notes, atBeat);
                outcome.message = juce::String (outcome.notesAdded) + (outcome.notesAdded == 1 ? " note" : " notes")
                                  + " from " + name;
            }
            // Cleared before the callback, so done can start the next file from inside it.
            flag->store (false);
            if (done)
                done (outcome);
        });
        if (! posted && ! alive.expired())
            flag->store (false);
    });
    return true;
}

int VoiceFileImport::addNotes (model::NoteSequence& target, const std::vector<model::NoteData>& notes, double atBeat)
{
    if (notes.empty())
        return 0;
    target.pushUndoState();
    const model::NoteSequence::BatchScope batch (target);
    for (auto note : notes)
    {
        note.startBeat += atBeat;
        target.addNote (std::move (note));
    }
    return (int) notes.size();
}
} // namespace glimmerkey::voice
