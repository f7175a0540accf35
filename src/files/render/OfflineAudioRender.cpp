/*
 * Renders a range of notes to a WAV or FLAC file faster or slower than real time, block by block.
 * For each block the playback engine turns notes into MIDI, the instrument callback turns that
 * into audio, and the writer stores it while the peak is tracked. The peak can only be known at
 * the end, so normalising is a second pass that copies the finished file, scaled, into a sibling
 * and moves it over the first. A write counts as good only once the writer is destroyed and the
 * shared outcome still says ok. The remaining functions describe renders and name their files.
 */
#include "files/render/OfflineAudioRender.h"

#include "model/NoteSequence.h"
#include "platform/AppFolders.h"
#include "platform/CheckedFileOutput.h"
#include "platform/FileReplacement.h"
#include "processor/engine/PlaybackEngine.h"
#include "processor/engine/PlaybackNotes.h"
#include "spectral/ScanRenderFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace glimmerkey::files
{
namespace
{
// 10^(-1/20): the peak level normalise scales to.
constexpr float minusOneDb = 0.8912509f;

int fileBitDepth (const AudioRenderSettings& s) noexcept
{
    // FLAC is held to 24 bits here, so a request for 32 gives 24, while WAV keeps 32.
    return s.flac && s.bitDepth > 23 ? 24 : s.bitDepth;
}

std::unique_ptr<juce::AudioFormat> makeFormat (bool flac)
{
    if (flac)
        return std::make_unique<juce::FlacAudioFormat>();
    return std::make_unique<juce::WavAudioFormat>();
}

/** A writer into `file` through a checked stream whose outcome lands in `outcome`: the library's
    file stream drops a failure of its buffered tail, which a full disk causes at the last block. */
std::unique_ptr<juce::AudioFormatWriter> openWriter (const juce::File& file, const AudioRenderSettings& s,
                                                     const std::shared_ptr<platform::CheckedFileOutput::Outcome>& outcome)
{
    file.deleteFile();
    auto stream = std::make_unique<platform::CheckedFileOutput> (file, outcome);
    if (! stream->openedOk())
        return nullptr;
    auto format = makeFormat (s.flac);
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), s.sampleRate, 2, fileBitDepth (s), {}, 0));
    // createWriterFor takes the stream over only when it returns a writer; on null the unique_ptr
    // still frees it.
    if (writer != nullptr)
        stream.release(); // the writer owns it now
    return writer;
}

void tellProblem (const AudioRenderSettings& s, const juce::String& text)
{
    if (s.problem != nullptr)
        *s.problem = text;
}

juce::String shortUuid()
{
    return juce::Uuid().toDashedString().substring (0, 8).toLowerCase();
}

/** The engine with the render's settings, as the block path sets them. */
void configure (processor::PlaybackEngine& engine, const AudioRenderSettings& s)
{
    // Whole semitones from 1 to 96: 0.4 rounds to 0 and becomes 1, 120 becomes 96.
    const auto range = [] (double semitones) { return juce::jlimit (1, 96, (int) std::lround (semitones)); };
    engine.prepare();
    engine.setOutputMode (s.outputMode);
    engine.setMpeBendRange (range (s.mpeBendRange));
    engine.setMonoBendRange (range (s.monoBendRange));
    engine.setManagerBendRange (range (s.managerBendRange));
    engine.setWheelEnabled (s.pitchWheelEnabled);
}
} // namespace

juce::int64 OfflineAudioRender::totalFrames (const AudioRenderSettings& s) noexcept
{
    const double tempo = s.tempo > 0.0 ? s.tempo : 120.0;
    // Eight beats at 120 with a 2 second tail last 4 + 2 = 6 seconds, which is 288000 frames at
    // 48000. A fraction of a frame is cut off.
    const double seconds = s.tailSeconds + (s.rangeEndBeat - s.rangeStartBeat) * 60.0 / tempo;
    return seconds > 0.0 ? (juce::int64) (seconds * s.sampleRate) : 0;
}

bool OfflineAudioRender::render (const juce::File& file, const InstrumentCallback& instrument, const std::vector<model::NoteData>& notes,
                                 const AudioRenderSettings& s, const std::atomic<bool>* cancel)
{
    // Leaves before the file is touched, so whatever stands at that path stays.
    if (s.sampleRate <= 0.0 || ! instrument)
        return false;

    model::NoteSequence::NoteList played;
    played.reserve (notes.size());
    // A note starting on the range's end beat is left out, and the margin catches one that
    // rounding put just before it. Notes that start before the range are kept.
    for (const auto& n : notes)
        if (n.startBeat < s.rangeEndBeat - 1e-9)
            played.push_back (n);
    const auto published = model::PublishedNoteList::referencing (played);
    const processor::SnapshotNoteSet noteSet (published);

    processor::PlaybackEngine engine;
    configure (engine, s);

    // Shared with the stream, so it can still be read after the writer and its stream are gone.
    const auto written = std::make_shared<platform::CheckedFileOutput::Outcome>();
    auto writer = openWriter (file, s, written);
    if (writer == nullptr)
    {
        tellProblem (s, "The file could not be made: " + written->describe() + ".");
        file.deleteFile();
        return false;
    }

    // The same fallback as in totalFrames: the two must agree, or the beats would drift from the
    // frame count.
    const double tempo = s.tempo > 0.0 ? s.tempo : 120.0;
    const int blockSize = juce::jmax (1, s.blockSize);
    const auto total = totalFrames (s);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    double beat = s.rangeStartBeat;
    juce::int64 done = 0;
    float peak = 0.0f;
    int events = 0;

    const auto isCancelled = [cancel] { return cancel != nullptr && cancel->load(); };
    // The instrument hears note-offs for whatever still sounds before it is left.
    const auto releaseBlock = [&] {
        midi.clear();
        if (s.outputMode == 1)
            engine.releaseHeldNotes (midi);
        else
            engine.releaseVoices (midi);
        audio.clear();
        try
        {
            instrument (audio, midi);
        }
        catch (...)
        {
        }
    };
    // The writer goes first: destroying it closes the stream, which settles the outcome and lets
    // the file be deleted. Cancelling passes true for release; after an exception the instrument
    // is not called again.
    const auto fail = [&] (bool release) {
        if (release)
            releaseBlock();
        writer.reset();
        if (! written->ok)
            tellProblem (s, "The file could not be written: " + written->describe() + ".");
        file.deleteFile();
        return false;
    };

    while (done < total)
    {
        if (isCancelled())
            return fail (true);

        // The last block may be short: 288000 frames in blocks of 512 make 562 full blocks and one
        // of 256.
        const int n = (int) juce::jmin ((juce::int64) blockSize, total - done);
        // Frames to beats: 512 frames at 48000 and tempo 120 are about 0.0213 beats.
        const double length = n / s.sampleRate * tempo / 60.0;
        const double end = beat + length;
        // Judged by the block's start, so a block that straddles the range's end still plays;
        // those after it are the tail.
        const bool playing = beat < s.rangeEndBeat;
        audio.clear();
        midi.clear();
        engine.render (midi, noteSet, beat, end, n, playing);
        if (s.ccLanes)
            s.ccLanes (beat, length, n, playing, midi);
        // Counted before the instrument gets the buffer, so nothing it does to the events changes
        // the count.
        const int blockEvents = midi.getNumEvents();

        // A view of the first n frames of audio, not a copy, so a short last block is rendered and
        // written at its own length.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, n);
        try
        {
            instrument (block, midi);
        }
        catch (...)
        {
            return fail (false);
        }
        // Catches a cancel that came while the instrument was working, before the block is
        // written.
        if (isCancelled())
            return fail (true);

        for (int ch = 0; ch < 2; ++ch)
            peak = juce::jmax (peak, block.getMagnitude (ch, 0, n));
        if (! writer->writeFromAudioSampleBuffer (block, 0, n))
            return fail (false);

        events += blockEvents;
        done += n;
        beat = end;
        // Reaches 1 with the last block, before the file is completed and normalised.
        if (s.progress != nullptr && total > 0)
            s.progress->store ((float) ((double) done / (double) total));
    }

    releaseBlock();
    writer.reset(); // completes the file
    // Completing the file can fail even though every block was accepted.
    if (! written->ok)
        return fail (false);

    // Results are stored only for a completed file, and the peak is the one from before
    // normalising.
    if (s.midiEventCount != nullptr)
        *s.midiEventCount = events;
    if (s.peak != nullptr)
        *s.peak = peak;
    if (s.normalize && ! normalise (file, peak, s))
        tellProblem (s, "The file could not be normalised and was kept as rendered.");
    return true;
}

bool OfflineAudioRender::normalise (const juce::File& file, float peak, const AudioRenderSettings& s)
{
    // Below -100 dB the render counts as silent and stays as it is; this also keeps a peak of 0
    // out of the division.
    if (peak < 1.0e-5f)
        return true;
    // A peak of 0.5 gives a gain of about 1.78. One within 0.1 percent of 1 is not worth a second
    // pass.
    const float gain = minusOneDb / peak;
    if (std::abs (gain - 1.0f) < 0.001f)
        return true;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file)); // the program's own audio: its render
    if (reader == nullptr || reader->lengthInSamples <= 0)
        return false;

    // A sibling, "take_norm.wav" for "take.wav", so the final move stays within one folder.
    const auto temp = file.getSiblingFile (file.getFileNameWithoutExtension() + "_norm" + file.getFileExtension());
    const auto written = std::make_shared<platform::CheckedFileOutput::Outcome>();
    auto writer = openWriter (temp, s, written);
    // Removes only the scaled copy; the render itself is untouched.
    const auto fail = [&] {
        writer.reset();
        temp.deleteFile();
        return false;
    };
    if (writer == nullptr)
        return fail();

    constexpr int chunk = 8192;
    juce::AudioBuffer<float> buffer (2, chunk);
    for (juce::int64 position = 0; position < reader->lengthInSamples; position += chunk)
    {
        const int n = (int) juce::jmin ((juce::int64) chunk, reader->lengthInSamples - position);
        buffer.clear();
        if (! reader->read (&buffer, 0, n, position, true, true))
            return fail();
        buffer.applyGain (0, n, gain);
        if (! writer->writeFromAudioSampleBuffer (buffer, 0, n))
            return fail();
    }
    // Both files are closed before the move: the writer to complete the copy, the reader to let go
    // of the file being replaced.
    writer.reset();
    reader.reset();
    if (! written->ok)
        return fail();
    // The scaled file, whole, takes the render's place in one rename: if any step fails, the
    // render stays as it was written rather than being replaced by a cut copy.
    if (! platform::moveOver (temp, file))
        return fail();
    return true;
}

juce::String OfflineAudioRender::describe (const AudioRenderSettings& s)
{
    // Names the depth really written, so FLAC asked for at 32 reads "24-bit". A normalized 44100
    // render gives "24-bit 44.1kHz FLAC, normalized".
    const int depth = fileBitDepth (s);
    juce::String text = depth == 32 ? juce::String ("32-bit float") : juce::String (depth) + "-bit";
    text << " " << (s.sampleRate == 44100.0 ? juce::String (s.sampleRate / 1000.0, 1) : juce::String (juce::roundToInt (s.sampleRate / 1000.0)))
         << "kHz " << (s.flac ? "FLAC" : "WAV");
    if (s.normalize)
        text << ", normalized";
    if (! s.includeEffects)
        text << ", dry (no FX)";
    return text;
}

juce::String OfflineAudioRender::label (const juce::String& instrumentName, juce::Time now)
{
    return instrumentName + " " + now.formatted ("%H:%M");
}

juce::File OfflineAudioRender::audioExportFolder()
{
    const auto folder = platform::AppFolders::privateTemporary().getChildFile ("Glimmerkey_AudioExport");
    folder.createDirectory();
    return folder;
}

juce::File OfflineAudioRender::makeExportRenderFile (bool flac, juce::int64 maxAgeMs)
{
    const auto folder = audioExportFolder();
    const auto now = juce::Time::getCurrentTime();
    // Clears out earlier renders by their last change, matching only the prefix used below; those
    // no older than maxAgeMs stay.
    for (const auto& old : folder.findChildFiles (juce::File::findFiles, false, "Glimmerkey_render_*"))
        if (now.toMilliseconds() - old.getLastModificationTime().toMilliseconds() > maxAgeMs)
            old.deleteFile();
    // Only a name is made here, not the file. The eight uuid characters keep two renders within
    // the same second apart.
    return folder.getChildFile ("Glimmerkey_render_" + now.formatted ("%Y%m%d_%H%M%S") + "_" + shortUuid() + (flac ? ".flac" : ".wav"));
}

juce::File OfflineAudioRender::makeScanRenderFile()
{
    // The scan layers own these files (they delete them with their layer, and old ones after a
    // while), so they go where the layers look for renders.
    const auto folder = spectral::scanRenderFolder();
    // An empty File tells the caller that the folder could not be prepared.
    if (! spectral::prepareScanRenderFolder (folder))
        return {};
    return folder.getChildFile (spectral::newScanRenderName (juce::Time::getCurrentTime()));
}
} // namespace glimmerkey::files
