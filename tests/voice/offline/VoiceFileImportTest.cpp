// A WAV file of a sung melody becomes notes of a sequence in one undoable step, read off the
// message thread.
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "voice/VoiceSignals.h"

#include "model/NoteSequence.h"
#include "voice/offline/VoiceFileImport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <optional>

using namespace glimmerkey;
using voice::VoiceFileImport;

namespace
{
// Stores the samples as a mono 16-bit WAV and hands the file back, so that a test can write and
// use it in one expression. The writer goes out of scope on return, which finishes the file before
// anyone reads it.
juce::File writeWav (const juce::File& file, const std::vector<float>& samples, double rate)
{
    juce::WavAudioFormat wav;
    // The writer takes over the output stream and deletes it, hence the release().
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), rate, 1, 16, {}, 0));
    const float* channels[] = { samples.data() };
    writer->writeFromFloatArrays (channels, 1, (int) samples.size());
    return file;
}

// At 60 beats per minute one beat lasts one second, so the melody's durations compare directly
// with note positions.
voice::VoiceFileTranscriber::Options beatsAreSeconds()
{
    voice::VoiceFileTranscriber::Options o;
    o.tempoBpm = 60.0;
    return o;
}
} // namespace

TEST (VoiceFileImport, AWavOfASungMelodyBecomesNotesWithBendsInOneUndoStep)
{
    test::TempFolder folder;
    const std::vector<std::pair<int, double>> melody { { 60, 0.35 }, { 64, 0.3 }, { 67, 0.8 } };
    const auto file = writeWav (folder / "sung.wav", glimmerkey::testing::sungMelody (melody, 44100.0, 40.0), 44100.0);

    model::NoteSequence sequence;
    sequence.createNote (48, 0.0, 1.0); // what the user had before
    VoiceFileImport import;
    std::optional<VoiceFileImport::Outcome> outcome;
    ASSERT_TRUE (import.start (file, sequence, 8.0, beatsAreSeconds(), [&] (const auto& o) { outcome = o; }));

    // A second file while the first is read is refused at once; the first goes on.
    std::optional<VoiceFileImport::Outcome> refused;
    // The refusal reaches its callback before start() returns: it is checked below without running
    // any messages.
    EXPECT_FALSE (import.start (file, sequence, 0.0, beatsAreSeconds(), [&] (const auto& o) { refused = o; }));
    ASSERT_TRUE (refused.has_value());
    EXPECT_FALSE (refused->ok);
    EXPECT_EQ (refused->message, "Still busy with the previous file - try again in a moment");

    // The first outcome comes through the message loop, so it can only arrive while messages are
    // run here.
    ASSERT_TRUE (test::runMessagesUntil ([&] { return outcome.has_value(); }, 4000));
    ASSERT_TRUE (outcome->ok) << outcome->message;
    EXPECT_EQ (outcome->notesAdded, 3);
    EXPECT_EQ (outcome->message, "3 notes from sung.wav");
    EXPECT_FALSE (import.isBusy());

    const auto notes = sequence.copyNotes();
    ASSERT_EQ (notes.size(), 4u);
    // Beat 8, where the import was placed, plus the 0.2 s before the first sung note. With 0.12 s
    // between notes, the starts are 8.2, 8.67 and 9.09.
    double expectedStart = 8.2;
    for (size_t i = 0; i < melody.size(); ++i)
    {
        SCOPED_TRACE (i);
        // Index 0 is the user's own note at beat 0, so the imported notes follow from index 1.
        const auto& note = notes[i + 1];
        EXPECT_EQ (note.noteNumber, melody[i].first);
        EXPECT_NEAR (note.startBeat, expectedStart, 0.05);
        expectedStart += melody[i].second + 0.12;
    }
    // The long note's vibrato comes through as a bend.
    double low = 1e9, high = -1e9;
    // Only the middle of the note is sampled, so bends at its attack and release do not count as
    // vibrato.
    for (double x = 0.2; x < 0.8; x += 0.005)
    {
        low = std::min (low, notes.back().pitchAtNormalized (x));
        high = std::max (high, notes.back().pitchAtNormalized (x));
    }
    EXPECT_GT (high - low, 0.4);

    // One undo takes the whole import back, and nothing else.
    sequence.undo();
    const auto after = sequence.copyNotes();
    ASSERT_EQ (after.size(), 1u);
    EXPECT_EQ (after[0].noteNumber, 48);
}

// Both files are accepted by start(), and what is wrong with them shows only in the outcome. The
// text file must report a failure, while the silent one is readable audio in which no note is
// found.
TEST (VoiceFileImport, FilesThatAreNotAudioLeaveTheSequenceAlone)
{
    test::TempFolder folder;
    const auto text = folder / "notes.wav";
    text.replaceWithText ("not a wave file");
    const auto silent = writeWav (folder / "silent.wav", std::vector<float> (44100, 0.0f), 44100.0);

    for (const auto& [file, expected] : { std::pair { text, juce::String() }, { silent, juce::String ("No notes found in silent.wav") } })
    {
        SCOPED_TRACE (file.getFileName());
        model::NoteSequence sequence;
        VoiceFileImport import;
        std::optional<VoiceFileImport::Outcome> outcome;
        ASSERT_TRUE (import.start (file, sequence, 0.0, beatsAreSeconds(), [&] (const auto& o) { outcome = o; }));
        ASSERT_TRUE (test::runMessagesUntil ([&] { return outcome.has_value(); }, 4000));
        EXPECT_EQ (outcome->notesAdded, 0);
        EXPECT_TRUE (outcome->message.isNotEmpty());
        if (expected.isNotEmpty())
            EXPECT_EQ (outcome->message, expected);
        else
            EXPECT_FALSE (outcome->ok);
        EXPECT_TRUE (sequence.copyNotes().empty());
        // An import that adds nothing must not leave an empty step for the user to undo.
        EXPECT_FALSE (sequence.canUndo());
    }

    // The ending of the name decides, in upper or lower case.
    EXPECT_TRUE (VoiceFileImport::accepts (juce::File ("/a/Take.WAV")));
    EXPECT_TRUE (VoiceFileImport::accepts (juce::File ("/a/take.flac")));
    EXPECT_FALSE (VoiceFileImport::accepts (juce::File ("/a/take.txt")));
}

// The inner block destroys the import while its file may still be in work. The sequence and the
// flag are declared outside it, so they are still there to show a late write or call.
TEST (VoiceFileImport, AResultArrivingAfterTheImportIsGoneIsDropped)
{
    test::TempFolder folder;
    const auto file = writeWav (folder / "sung.wav", glimmerkey::testing::sungMelody ({ { 62, 0.5 } }, 44100.0), 44100.0);
    model::NoteSequence sequence;
    bool called = false;
    {
        VoiceFileImport import;
        ASSERT_TRUE (import.start (file, sequence, 0.0, beatsAreSeconds(), [&] (const auto&) { called = true; }));
    } // waits for the worker; its posted result must not touch anything
    // Without running the posted messages, a late result would stay in the queue and the checks
    // below would pass unnoticed.
    test::runPostedMessages();
    EXPECT_FALSE (called);
    EXPECT_TRUE (sequence.copyNotes().empty());
}
