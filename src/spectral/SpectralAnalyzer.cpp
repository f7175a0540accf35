/*
 * Decodes a file to mono on a worker thread, analyses it into frames and peaks, and publishes the
 * result as a shared snapshot beside a separate playback buffer. A new start cancels and joins the
 * previous run first, and each run works from settings copied at its start. snapshotMutex guards
 * the snapshot, its detail and the texts, while the audio thread reaches the playback buffer
 * through atomics alone. View requests hand the snapshot to the renderer and, when zoomed in far
 * enough, ask detailWorker for a finer analysis, which installDetail() accepts only while it still
 * fits the snapshot.
 */
#include "spectral/SpectralAnalyzer.h"

#include "spectral/ColourCurves.h"
#include "spectral/analysis/SpectralAnalysisPass.h"
#include "platform/CheckedAudioReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <system_error>

namespace glimmerkey::spectral
{
namespace
{
// Returns the exponent, not the size: modes 2 and 5 both give 12, so 1 << 12 = 4096 samples. Mode
// 5 differs by also setting the blend flag in the source context. Unlisted modes give 2048.
int fftOrderOf (int mode)
{
    switch (mode)
    {
        case 0: return 10;
        case 2: case 5: return 12;
        case 3: return 13;
        case 4: return 9;
        default: return 11;
    }
}

// The hop is the FFT size divided by this: 4096 samples in mode 3 give 4096 / 8 = 512. Unlisted
// modes divide by 4.
int hopDivisorOf (int overlapMode)
{
    switch (overlapMode)
    {
        case 1: return 2;
        case 3: return 8;
        case 4: return 16;
        default: return 4;
    }
}

bool isExistingFile (const juce::String& path)
{
    // The order matters: juce::File expects an absolute path, so that is tested before one is
    // built.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}
} // namespace

SpectralAnalyzer::SpectralAnalyzer()
{
    buildColourSettings();
}

SpectralAnalyzer::~SpectralAnalyzer()
{
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the process.
    stopWorkers();
}

int SpectralAnalyzer::fftSize() const noexcept
{
    return 1 << fftOrderOf (fftMode);
}

juce::String SpectralAnalyzer::fftLabel() const
{
    return fftMode == 5 ? juce::String ("BLEND") : juce::String (fftSize());
}

// Gathers the settings into one value that the worker takes along, so edits made during a run
// reach the next run only.
SpectralSourceContext SpectralAnalyzer::makeSourceContext (double tempoBpm, double anchorBeat) const
{
    SpectralSourceContext c;
    c.fftOrder = (std::uint8_t) fftOrderOf (fftMode);
    c.fftSize = 1 << c.fftOrder;
    c.fftMode = fftMode;
    c.blend = fftMode == 5;
    c.hop = c.fftSize / hopDivisorOf (overlapMode);
    c.blendMode = blendMode;
    c.channelMode = channelMode;
    c.userOffsetBeats = userOffsetBeats.load();
    c.referencePitch = referencePitch;
    // -1 stands for "no file tempo"; later code tests for a value above 0.
    c.fileTempo = fileTempoEnabled.load() ? fileTempo.load() : -1.0;
    c.tempo = tempoBpm;
    c.anchorBeat = anchorBeat;
    return c;
}

void SpectralAnalyzer::spectralAnalysisStart (const juce::String& newPath, double newTempo, double newAnchor)
{
    if (analysing.load())
    {
        cancelRequested = true;
        // Polls for up to 100 x 5 ms = 0.5 s. The join below then waits for whatever is left, so
        // the caller blocks until the old run has ended.
        for (int i = 0; i < 100 && analysing.load(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    // A finished thread is still joinable, and assigning over a joinable std::thread ends the
    // process, so this is needed even when nothing is running.
    if (analysisThread.joinable())
        analysisThread.join();
    {
        const std::lock_guard<std::mutex> lock (snapshotMutex);
        sourcePath = newPath;
        failure.clear();
    }
    tempoValue = newTempo;
    anchorValue = newAnchor;
    // Cleared only after the join; any earlier and the old run could miss its cancellation.
    cancelRequested = false;
    failed = false;
    memoryFailed = false;
    progressValue = 0.01f;
    // Set before the thread exists, so a caller sees the run as going from the moment this method
    // returns.
    analysing = true;
    // The worker reads these copies, so the section can be changed while it runs.
    runSectionStart = sectionStartSec;
    runSectionEnd = sectionEndSec;
    buildColourSettings();
    auto context = makeSourceContext (newTempo, newAnchor);
    try
    {
        // An exception leaving a thread function ends the process, so the body catches everything
        // and turns it into a failure message.
        analysisThread = std::thread ([this, newPath, newTempo, newAnchor, context] {
            try
            {
                runAnalysis (newPath, newTempo, newAnchor, context);
            }
            catch (const std::bad_alloc&)
            {
                fail ("Not enough memory to analyse " + juce::File (newPath).getFileName(), true, true);
            }
            catch (...)
            {
                fail ("Could not analyse " + juce::File (newPath).getFileName(), true);
            }
            // Cleared before the notification, so the callback already sees the run as over. This
            // point is reached after success, failure and cancellation alike.
            analysing = false;
            notifyChanged();
        });
    }
    catch (const std::system_error&)
    {
        // Without its thread the layer must not stay "analysing" for ever.
        fail ("Could not start analysis", true);
        analysing = false;
    }
}

void SpectralAnalyzer::reanalyse()
{
    // Repeats the last run's tempo and anchor with the present settings. If the file has gone,
    // nothing happens and the old snapshot stays.
    const auto current = path();
    if (isExistingFile (current))
        spectralAnalysisStart (current, tempoValue.load(), anchorValue.load());
}

void SpectralAnalyzer::reanalyseAtTempo (double newTempo)
{
    const auto current = path();
    if (newTempo > 0.0 && isExistingFile (current))
        spectralAnalysisStart (current, newTempo, anchorValue.load());
}

bool SpectralAnalyzer::cancelAnalysis()
{
    if (! analysing.load())
        return false;
    return cancelRequested.exchange (true);
}

juce::String SpectralAnalyzer::failureMessage() const
{
    const std::lock_guard<std::mutex> lock (snapshotMutex);
    return failure;
}

std::shared_ptr<const SpectralAnalysisSnapshot> SpectralAnalyzer::analysisSnapshot() const
{
    // The lock covers just the pointer copy. The caller's share keeps this snapshot alive after a
    // newer one replaces it.
    const std::lock_guard<std::mutex> lock (snapshotMutex);
    return snapshot;
}

bool SpectralAnalyzer::hasAnalysisSnapshot() const
{
    return analysisSnapshot() != nullptr;
}

bool SpectralAnalyzer::hasPeakData() const
{
    const auto s = analysisSnapshot();
    // There is one offset more than there are frames: 100 frames need 101 entries, and any other
    // count is treated as no peak data.
    return s != nullptr && ! s->peaks.empty() && (int) s->peakOffsets.size() == s->frameCount + 1;
}

juce::String SpectralAnalyzer::path() const
{
    const std::lock_guard<std::mutex> lock (snapshotMutex);
    return sourcePath;
}

// Set at the end of a run that was not cancelled, so during a run it can still name the previous
// file while path() gives the new one.
juce::String SpectralAnalyzer::fileName() const
{
    const std::lock_guard<std::mutex> lock (snapshotMutex);
    return sourceFileName;
}

// Stores the message in every case but raises the flags only on request: an unreadable file leaves
// a message without setting `failed`. It sends no notification, as the worker does that when it
// ends.
void SpectralAnalyzer::fail (const juce::String& message, bool markFailed, bool forMemory)
{
    progressValue = 0.0f;
    if (markFailed)
        failed = true;
    if (forMemory)
        memoryFailed = true;
    const std::lock_guard<std::mutex> lock (snapshotMutex);
    failure = message;
}

// Runs on analysisThread. False means cancelled or failed, and the earlier snapshot then stays in
// place, though the playback buffer may already be the new one because it is published before the
// analysis.
bool SpectralAnalyzer::runAnalysis (const juce::String& runPath, double tempo, double anchor, SpectralSourceContext context)
{
    const juce::File file (runPath);
    auto opened = platform::CheckedAudioReader::open (file);
    auto reader = std::move (opened.reader);
    // The negated comparison also turns away a sample rate that is not a number.
    if (reader == nullptr || reader->lengthInSamples < 1 || ! (reader->sampleRate > 0.0) || reader->numChannels < 1)
    {
        juce::String message = "Could not read " + file.getFileName();
        if (opened.fault != platform::CheckedAudioReader::Fault::none && opened.fault != platform::CheckedAudioReader::Fault::notAudio)
            message << ": " << platform::CheckedAudioReader::describe (opened.fault);
        fail (message, false);
        return false;
    }
    const double rate = reader->sampleRate;
    const auto length = reader->lengthInSamples;
    std::int64_t first = 0, sectionLength = length;
    if (runSectionStart >= 0.0 && runSectionStart < runSectionEnd)
    {
        // The end is clamped from s upwards, so the length cannot be negative. A section from 1 s
        // to 3 s at 48000 Hz gives first = 48000 and sectionLength = 96000.
        const auto s = juce::jlimit<std::int64_t> (0, length, (std::int64_t) std::llround (runSectionStart * rate));
        const auto e = juce::jlimit<std::int64_t> (s, length, (std::int64_t) std::llround (runSectionEnd * rate));
        // Sections under 0.05 s, which is 2400 samples at 48000 Hz, are ignored and the whole file
        // is used.
        if (e - s >= (std::int64_t) (rate * 0.05))
        {
            first = s;
            sectionLength = e - s;
        }
    }
    sourceSecondsValue = (double) sectionLength / rate;
    // The cap can make the analysed time shorter than the source time, which is why both are kept.
    const auto n = std::min (sectionLength, maxAnalysedSamples);
    analysedSecondsValue = (double) n / rate;
    if (cancelRequested.load())
        return false;

    // Decoded block by block straight into the mono mix, so an 8-channel file costs no more memory
    // than a mono one.
    auto mono = std::make_shared<std::vector<float>> ((size_t) n, 0.0f);
    const int channels = (int) reader->numChannels;
    constexpr int block = 65536;
    juce::AudioBuffer<float> chunk (channels, block);
    const int mode = context.channelMode;
    for (std::int64_t done = 0; done < n; done += block)
    {
        // The last block is cut to fit: 100000 samples are read as 65536 and then 34464.
        const int count = (int) std::min<std::int64_t> (block, n - done);
        chunk.clear();
        reader->read (&chunk, 0, count, first + done, true, true);
        float* out = mono->data() + done;
        // Mode 1 takes the first channel and mode 2 the second, or the first when there is just
        // one. Other modes average all channels, so 0.5 and 0.3 become 0.4.
        if (mode == 1 || (mode == 2 && channels < 2))
            juce::FloatVectorOperations::copy (out, chunk.getReadPointer (0), count);
        else if (mode == 2)
            juce::FloatVectorOperations::copy (out, chunk.getReadPointer (1), count);
        else
        {
            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::add (out, chunk.getReadPointer (c), count);
            juce::FloatVectorOperations::multiply (out, 1.0f / (float) channels, count);
        }
    }
    reader.reset();
    progressValue = 0.1f;
    if (cancelRequested.load())
        return false;
    progressValue = 0.15f;

    std::shared_ptr<const std::vector<float>> audio = mono;
    // A file at 120 BPM in a 100 BPM project gives 1.2, the ratio of 0.6 s to 0.5 s per beat.
    // Without two valid tempos it is 1 and nothing is stretched.
    const double factor = context.fileTempo > 0.0 && tempo > 0.0 ? context.fileTempo / tempo : 1.0;
    auto playback = audio;
    bool isStretched = false;
    // Differences up to half a percent are not worth a stretch: 120 against 120.5 is off by about
    // 0.004 and plays as it is.
    if (std::abs (factor - 1.0) > 0.005)
    {
        auto longer = timeStretchWsola (*audio, factor, cancelRequested);
        if (cancelRequested.load())
            return false;
        // An empty result falls back to the unstretched audio, and the flag stays false so that
        // playback reads it correctly.
        if (! longer.empty())
        {
            playback = std::make_shared<const std::vector<float>> (std::move (longer));
            isStretched = true;
        }
    }
    stretched = isStretched;
    context.stretched = isStretched;
    // Only playback gets the stretched copy; the analysis below keeps reading `audio`.
    publishPlayback (playback, rate);

    // JUCE's MP3 reader hands out the encoder's priming samples and its own synthesis delay in
    // front of the music: 576 + 529 samples for LAME files (LAME's usual encoder delay), measured
    // with click fixtures at 44.1 and 48 kHz. The reader ignores the LAME header's delay field, so
    // the usual figure is the best single value.
    constexpr double mp3DecoderDelaySamples = 1105.0;
    const bool isMp3 = file.getFileExtension().toLowerCase() == ".mp3";
    // Applies only when reading starts at the file's beginning, since a later section does not
    // contain the delay. At 44100 Hz and 120 BPM, 1105 samples are about 0.025 s, or 0.05 beats.
    context.mp3DelayBeats = isMp3 && first == 0 ? mp3DecoderDelaySamples / rate / (60.0 / context.timelineTempo()) : 0.0;
    mp3Delay = context.mp3DelayBeats;

    const int padTo = context.blend ? 8192 : context.fftSize;
    std::vector<float> padded;
    const float* samples = audio->data();
    std::int64_t analysedCount = n;
    // Audio shorter than the needed window gets zeros at its end, so that at least one full frame
    // fits.
    if (n < padTo)
    {
        padded.assign ((size_t) padTo, 0.0f);
        std::copy (audio->begin(), audio->end(), padded.begin());
        samples = padded.data();
        analysedCount = padTo;
    }

    AnalysisPassSettings pass;
    pass.sampleRate = rate;
    pass.tempo = tempo;
    pass.anchorBeat = anchor;
    pass.fftSize = context.fftSize;
    pass.fftOrder = context.fftOrder;
    pass.hop = context.hop;
    pass.fileTempo = isStretched ? context.fileTempo : -1.0;
    pass.userOffsetBeats = context.userOffsetBeats;
    pass.mp3DelayBeats = context.mp3DelayBeats;
    pass.referencePitch = context.referencePitch;
    PassProgress progress { [this] (float p) { progressValue = p; }, 0.15f, 0.7f };
    SpectralAnalysisResult result;
    try
    {
        // The blend takes the overlap instead of the hop, for example 4096 / 1024 = 4. The inner
        // max avoids a division by zero and the outer one keeps the overlap at 2 or more.
        const bool done = context.blend ? blendAnalysis (samples, analysedCount, pass, std::max (context.fftSize / std::max (context.hop, 1), 2),
                                                         context.blendMode, result, cancelRequested, progress)
                                        : analysePass (samples, analysedCount, pass, result, cancelRequested, progress);
        if (! done)
            return false;
    }
    catch (const std::bad_alloc&)
    {
        fail ("Not enough memory to analyse " + file.getFileName(), true, true);
        return false;
    }
    // `samples` may point into this buffer, so it must not be read after this line.
    padded = {};
    progressValue = 0.9f;
    medianPitchValue = medianPitchOf (result);

    auto published = std::make_shared<SpectralAnalysisSnapshot>();
    published->dense = std::move (result.dense);
    published->frameLevel = std::move (result.frameLevel);
    published->frameCount = result.frameCount;
    published->peaks = std::move (result.peaks);
    published->peakOffsets = std::move (result.peakOffsets);
    // Kept only with exactly one value per frame; otherwise the published list stays empty.
    if ((int) result.peakMax.size() == result.frameCount)
        published->peakMax = std::move (result.peakMax);
    published->generation = ++snapshotGeneration;

    double firstBeat = result.firstFrameBeat, frameBeats = result.frameBeats;
    // The result's default beats, 1e9 and -1e9, are still in this inverted order when no frame was
    // placed. The span then starts from the anchor, with a tiny frame length that is never zero.
    if (firstBeat > result.lastFrameBeat || frameBeats <= 0.0)
    {
        firstBeat = anchor + context.userOffsetBeats;
        frameBeats = std::max (frameBeats, 0.000001);
    }
    // Frame beats are centres, so the span reaches half a frame beyond each end. Ten frames of
    // 0.25 beats from beat 4 cover 3.875 to 6.375, which is 2.5 beats.
    published->spanStartBeat = firstBeat - frameBeats / 2.0;
    published->spanEndBeat = (published->frameCount - 0.5) * frameBeats + firstBeat;
    // Starting earlier by the decoder delay puts the first real sound on the anchor.
    published->audioStartBeat = anchor + context.userOffsetBeats - context.mp3DelayBeats;
    published->audioEndBeat = published->audioStartBeat + context.timelineTempo() / 60.0 * analysedSecondsValue.load();
    published->frameBeats = frameBeats;
    published->tempo = tempo;
    context.audio = audio;
    context.sampleRate = rate;
    // Counts the real samples without the zero padding, so detail requests stay inside `audio`.
    context.sampleCount = (std::int32_t) n;
    published->source = std::make_shared<const SpectralSourceContext> (std::move (context));
    {
        // Snapshot, detail and viewGeneration change under one lock, so a view request cannot pair
        // the new snapshot with the old detail. copyColourSettings() takes colourMutex inside it;
        // keep that order of locks everywhere.
        const std::lock_guard<std::mutex> lock (snapshotMutex);
        snapshot = std::move (published);
        detail.reset();
        detailRegion = {};
        ++viewGeneration;
        detailWorker.dropRequests();
        renderer.requestColours (snapshot, copyColourSettings());
    }
    progressValue = 0.95f;
    // A cancellation this late does not withdraw the snapshot; it only leaves out the file name
    // and the final progress value.
    if (! cancelRequested.load())
    {
        {
            const std::lock_guard<std::mutex> lock (snapshotMutex);
            sourceFileName = file.getFileName();
        }
        progressValue = 1.0f;
    }
    return true;
}

// The mutex orders the message thread and the worker; the audio thread never takes it. The old
// buffer is parked instead of freed because a block may be reading it.
void SpectralAnalyzer::publishPlayback (std::shared_ptr<const std::vector<float>> samples, double sampleRate)
{
    const std::lock_guard<std::mutex> lock (playbackMutex);
    if (playbackBuffer != nullptr)
        retiredBuffers.push_back (std::move (playbackBuffer));
    playbackBuffer = std::move (samples);
    playbackPointer.store (playbackBuffer.get());
    playbackCount.store ((int) std::min<size_t> (playbackBuffer->size(), (size_t) std::numeric_limits<int>::max()));
    playbackRate.store (sampleRate);
    // Read after the new pointer is stored. A block that marked the old buffer is seen here and
    // keeps it; one that has not yet settled finds the new pointer on its second look.
    const auto* inUse = playbackInUse.load();
    retiredBuffers.erase (std::remove_if (retiredBuffers.begin(), retiredBuffers.end(), [inUse] (const auto& b) { return b.get() != inUse; }),
                          retiredBuffers.end());
}

// Frees a buffer that was still being played when its successor was published, once its block is
// over.
void SpectralAnalyzer::reclaimRetiredAudio()
{
    const std::lock_guard<std::mutex> lock (playbackMutex);
    const auto* inUse = playbackInUse.load();
    retiredBuffers.erase (std::remove_if (retiredBuffers.begin(), retiredBuffers.end(), [inUse] (const auto& b) { return b.get() != inUse; }),
                          retiredBuffers.end());
}

// Adds the mono playback buffer to every channel, turning each output sample's beat into a source
// position. There is one in-use slot, so only one thread may call this at a time.
void SpectralAnalyzer::mixPlaybackInto (juce::AudioBuffer<float>& buffer, double startBeat, double beatsPerSample) noexcept
{
    const std::vector<float>* q = playbackPointer.load();
    for (;;)
    {
        // Mark, then look again: the buffer may be read only once the marked pointer is still the
        // published one.
        playbackInUse.store (q);
        const auto* again = playbackPointer.load();
        if (again == q)
            break;
        q = again;
    }
    if (q != nullptr && ! q->empty())
    {
        const double rate = playbackRate.load (std::memory_order_relaxed);
        const float gain = playbackGain.load (std::memory_order_relaxed);
        const double runTempo = tempoValue.load (std::memory_order_relaxed);
        double d, e = -1.0;
        // A stretched buffer already runs at the project tempo, so `e` stays -1 and the rescaling
        // below is skipped.
        if (stretched.load (std::memory_order_relaxed))
            d = runTempo;
        else
        {
            e = fileTempoEnabled.load (std::memory_order_relaxed) ? fileTempo.load (std::memory_order_relaxed) : -1.0;
            d = e > 0.0 ? e : runTempo;
        }
        // Beats from the buffer's first sample to the start of the block. Adding the decoder delay
        // skips the silence in front of MP3 audio.
        double g = startBeat - userOffsetBeats.load (std::memory_order_relaxed) + mp3Delay.load (std::memory_order_relaxed)
                   - anchorValue.load (std::memory_order_relaxed);
        double k = beatsPerSample;
        // Turns project beats into file beats for audio that was not stretched. With a 100 BPM
        // file in a 120 BPM project, 4 beats become 3.33, and at 0.6 s each that is 2 s, so the
        // file keeps its own speed.
        if (e > 0.0 && runTempo > 0.0 && std::abs (e - runTempo) > 0.01)
        {
            g *= e / runTempo;
            k *= e / runTempo;
        }
        const auto& y = *q;
        const auto length = (std::int64_t) y.size();
        const int channels = buffer.getNumChannels();
        if (d > 0.0)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                // 4 beats at 120 BPM and 44100 Hz give 4 x 0.5 x 44100 = 88200. Working it out
                // from `i` each time avoids a rounding error that grows over the block.
                const double x = (k * i + g) * (60.0 / d) * rate;
                const auto j = (std::int64_t) std::floor (x);
                // Skips instead of stopping, since a block can begin before the audio does and run
                // into it.
                if (j < 0 || j + 1 >= length)
                    continue;
                const float f = (float) (x - (double) j);
                float v;
                // The cubic needs one sample before and two after. It gives y0 at f = 0 and y1 at
                // f = 1, so neighbouring segments join; near the buffer's ends a straight line is
                // used.
                if (j > 0 && j + 2 < length)
                {
                    const float ym = y[(size_t) j - 1], y0 = y[(size_t) j], y1 = y[(size_t) j + 1], y2 = y[(size_t) j + 2];
                    const float a1 = (y1 - ym) * 0.5f;
                    const float a2 = ym - 2.5f * y0 + 2.0f * y1 - 0.5f * y2;
                    const float a3 = (y2 - ym) * 0.5f + (y0 - y1) * 1.5f;
                    v = ((a3 * f + a2) * f + a1) * f + y0;
                }
                else
                    v = y[(size_t) j] + (y[(size_t) j + 1] - y[(size_t) j]) * f;
                for (int c = 0; c < channels; ++c)
                    buffer.addSample (c, i, v * gain);
            }
    }
    // Without this the buffer would stay marked and could not be freed.
    playbackInUse.store (nullptr);
}

// Reads the setting fields without a lock, so it belongs on the thread that changes them. Only the
// finished copy is stored under colourMutex, for the worker to pick up.
void SpectralAnalyzer::buildColourSettings()
{
    ColourSettings s;
    s.customCurve = customCurve;
    s.curvePoints = curvePoints;
    s.thresholdDb = thresholdDb;
    s.brightness = brightness;
    s.lineWidth = lineWidth;
    s.knee = knee;
    s.noiseSuppression = noiseSuppression;
    s.octaveShift = octaveShift;
    s.wholeLayerLevelReference = wholeLayerLevelReference;
    s.ridgeSmoothing = ridgeSmoothing;
    s.lookupMap = lookupMap;
    s.lookupStops = lookupStops;
    s.lookup = lookup;
    s.tint = themeTint;
    const std::lock_guard<std::mutex> lock (colourMutex);
    colourSettings = std::move (s);
}

ColourSettings SpectralAnalyzer::copyColourSettings() const
{
    const std::lock_guard<std::mutex> lock (colourMutex);
    auto copy = colourSettings;
    // Each copy gets a new, higher number under the lock, so a later copy can be told from an
    // earlier one. requestViewRender() relies on this to notice that settings were handed out
    // since its last request.
    copy.generation = ++colourGeneration;
    return copy;
}

void SpectralAnalyzer::refreshColourSnapshot()
{
    buildColourSettings();
    const std::lock_guard<std::mutex> lock (snapshotMutex);
    // Without a snapshot the settings are just stored; the next run requests its colours with
    // them.
    if (snapshot != nullptr)
        renderer.requestColours (snapshot, copyColourSettings());
}

// Gives the snapshot behind the latest colour picture, which can be older than analysisSnapshot()
// while new colours are being made.
std::shared_ptr<const SpectralAnalysisSnapshot> SpectralAnalyzer::colourSnapshot() const
{
    const auto picture = renderer.colourSnapshot();
    return picture != nullptr ? picture->source : nullptr;
}

void SpectralAnalyzer::applyGradientPreset (int index)
{
    colourMap = juce::jlimit (0, 4, index);
    customGradient = false;
    // A value from 0 to 4 selects a preset, while -1 means the lookup table was built from stops.
    // The old table and its stops are emptied so that they do not travel with a preset.
    lookupMap = colourMap;
    lookupStops.clear();
    lookup.fill (0);
    refreshColourSnapshot();
}

void SpectralAnalyzer::setCustomGradient (bool on)
{
    // Going back to the preset keeps the stops, so switching on again brings them back unchanged.
    if (! on)
    {
        applyGradientPreset (colourMap);
        return;
    }
    // The first time, each stop takes the preset's colour at its own position, so the custom
    // gradient starts out close to what was shown.
    if (! customGradient && ! stopsSeeded)
    {
        std::vector<std::uint32_t> colours;
        for (const auto& s : stops.all())
            colours.push_back (colourMapColour (colourMap, s.position, 1.0f, themeTint));
        stops.setColours (colours);
        stopsSeeded = true;
    }
    customGradient = true;
    rebuildColourMapFromStops();
}

void SpectralAnalyzer::copyGradientStopsFrom (const SpectralAnalyzer& other)
{
    if (&other == this)
        return;
    stops = other.stops;
    // Marked as seeded so that setCustomGradient() does not overwrite the copied colours. The
    // lookup table is not rebuilt here.
    stopsSeeded = true;
}

int SpectralAnalyzer::addGradientStop (float position)
{
    if (stops.count() >= GradientStops::maxStops)
        return -1;
    const float p = juce::jlimit (0.01f, 0.99f, position);
    // The new stop takes the colour already shown at its place: position 0.5 reads entry 512 of
    // the 1024 in the table.
    const auto colour = lookupMap == -1 ? lookup[(size_t) juce::jlimit (0, 1023, (int) std::lround (p * 1023.0f))]
                                        : colourMapColour (colourMap, p, 1.0f, themeTint);
    const int index = stops.add (p, colour);
    if (customGradient)
        rebuildColourMapFromStops();
    return index;
}

void SpectralAnalyzer::moveGradientStop (int index, float position)
{
    // A refused move changes nothing, and stops edited while a preset is shown wait until the
    // custom gradient is turned on.
    if (stops.move (index, position) && customGradient)
        rebuildColourMapFromStops();
}

void SpectralAnalyzer::removeGradientStop (int index)
{
    if (stops.remove (index) && customGradient)
        rebuildColourMapFromStops();
}

void SpectralAnalyzer::setGradientStopColour (int index, std::uint32_t colour)
{
    stops.setColour (index, colour);
    if (customGradient)
        rebuildColourMapFromStops();
}

void SpectralAnalyzer::rebuildColourMapFromStops()
{
    // The table, its stops and the -1 marker must all be set before the refresh, which copies them
    // together.
    lookup = GradientStops::buildLookup (stops.all(), &lookupStops);
    lookupMap = -1;
    refreshColourSnapshot();
}

void SpectralAnalyzer::setChangeCallback (std::function<void()> callback)
{
    // Does not wait for a call that notifyChanged() has already copied out; that one can still run
    // afterwards.
    const std::lock_guard<std::mutex> lock (callbackMutex);
    changeCallback = std::move (callback);
}

bool SpectralAnalyzer::hasChangeCallback() const
{
    const std::lock_guard<std::mutex> lock (callbackMutex);
    return changeCallback != nullptr;
}

void SpectralAnalyzer::notifyChanged()
{
    std::function<void()> call;
    {
        const std::lock_guard<std::mutex> lock (callbackMutex);
        call = changeCallback;
    }
    // Called without the lock, so the callback may itself set or clear the callback. It runs on
    // the notifying thread, which after an analysis is the worker.
    if (call)
        call();
}

// Cancels and waits for the run, then stops the detail worker and the renderer it may have sent
// work to. It must not be called on the analysis thread, which cannot join itself.
void SpectralAnalyzer::stopWorkers()
{
    cancelRequested = true;
    if (analysisThread.joinable())
        analysisThread.join();
    analysing = false;
    detailWorker.stop();
    renderer.stop();
}

std::shared_ptr<const SpectralAnalysisSnapshot> SpectralAnalyzer::detailAnalysisForView (const FineViewport& view)
{
    if (! view.isValid())
        return nullptr;
    const std::lock_guard<std::mutex> lock (snapshotMutex);
    return detailForViewLocked (view);
}

// The caller must hold snapshotMutex. Returns a detail that fits the view, or null, in which case
// one may have been requested for later.
std::shared_ptr<const SpectralAnalysisSnapshot> SpectralAnalyzer::detailForViewLocked (const FineViewport& view)
{
    const auto& s = snapshot;
    if (s == nullptr || s->frameCount < 1 || s->source == nullptr)
        return nullptr;
    const auto& c = *s->source;
    if (c.blend || c.audio == nullptr || c.sampleCount < 1 || c.tempo <= 0.0 || c.sampleRate <= 0.0 || c.fftSize < 1)
        return nullptr;
    const double a = view.startBeat, b = view.endBeat;
    // Screen pixels per snapshot frame: frames of 0.01 beats in a view of 2 beats and 1000 pixels
    // are 5 pixels wide.
    const double pixelsPerFrame = s->frameBeats * view.width / (b - a);
    if (pixelsPerFrame <= 1.5)
        return nullptr; // the snapshot is already fine enough
    const double samplesPerBeat = c.sampleRate * 60.0 / c.timelineTempo();
    const auto available = (std::int64_t) std::min<size_t> (c.audio->size(), (size_t) c.sampleCount);
    const int n = c.fftSize;
    // Aims at one frame per pixel: a 512-sample frame step drawn 4 pixels wide asks for 128. The
    // floor is 16 samples or 1/32 of the FFT size, so 64 for 2048.
    auto hop = std::max ((std::int64_t) std::floor (s->frameBeats * samplesPerBeat / pixelsPerFrame), (std::int64_t) std::max (16, n / 32));
    // A gain of a quarter or less is not worth a new pass: against 512 samples, a hop of 384 or
    // more is dropped.
    if ((double) hop >= s->frameBeats * samplesPerBeat * 0.75)
        return nullptr;
    // Half a view is added on each side, so beats 8 to 12 are analysed from 6 to 14 and small
    // scrolls need no new request.
    const double margin = (b - a) / 2.0;
    const double origin = c.firstSampleBeat();
    // The extra n / 2 samples give the outermost frames a full window, as far as the audio
    // reaches.
    const auto start = juce::jlimit<std::int64_t> (0, available, (std::int64_t) std::floor ((a - margin - origin) * samplesPerBeat) - n / 2);
    const auto end = juce::jlimit<std::int64_t> (0, available, n / 2 + (std::int64_t) std::ceil ((b + margin - origin) * samplesPerBeat));
    const auto count = end - start;
    if (count < n)
        return nullptr;
    // Rounds up to stay within the frame limit: 10,000,000 samples at hop 1000 would be 10000
    // frames, so the hop becomes 1221.
    if (count / hop > 8192)
        hop = (count + 8191) / 8192;
    // Reuse is tested against the visible part without the margin, so a detail serves until the
    // view really leaves it.
    const auto viewStart = juce::jlimit<std::int64_t> (0, available, (std::int64_t) std::floor ((a - origin) * samplesPerBeat));
    const auto viewEnd = juce::jlimit<std::int64_t> (0, available, (std::int64_t) std::ceil ((b - origin) * samplesPerBeat));
    // A detail up to 1.5 times coarser than wanted is still used: for a hop of 128, one made at
    // 192 passes.
    if (detail != nullptr && detailRegion.valid && detailRegion.snapshotGeneration == s->generation && detailRegion.startSample <= viewStart
        && detailRegion.startSample + detailRegion.sampleCount >= viewEnd && (std::int64_t) (hop * 1.5) >= detailRegion.hop)
        return detail;
    detailWorker.request ({ s->source, (std::int32_t) start, (std::int32_t) count, (std::int32_t) hop, s->generation, 0, true });
    return nullptr;
}

bool SpectralAnalyzer::installDetail (std::shared_ptr<const SpectralAnalysisSnapshot> analysis, const DetailAnalysisRequest& request)
{
    {
        const std::lock_guard<std::mutex> lock (snapshotMutex);
        // Turns away a result that was overtaken by a newer request or made from a snapshot that
        // has since been replaced.
        if (! detailWorker.isCurrent (request.requestId) || snapshot == nullptr || snapshot->generation != request.snapshotGeneration)
            return false;
        detail = std::move (analysis);
        detailRegion = request;
        // Makes the next requestViewRender() for the same view count as changed, so the picture is
        // drawn again with the detail.
        ++viewGeneration;
    }
    // Sent after the lock is released, because a callback that asks for the snapshot would
    // otherwise wait on it for ever.
    notifyChanged();
    return true;
}

void SpectralAnalyzer::requestViewRender (const FineViewport& view)
{
    if (! view.isValid())
        return;
    const std::lock_guard<std::mutex> lock (snapshotMutex);
    if (snapshot == nullptr || snapshot->peaks.empty() || (int) snapshot->peakOffsets.size() != snapshot->frameCount + 1)
        return;
    auto detailForView = detailForViewLocked (view);
    // Compares everything that goes into the picture: viewport, snapshot, detail and colour
    // settings. A difference in one of them is enough to send a new request.
    const bool unchanged = sentView.valid && sentView.viewport == view && sentView.snapshotGeneration == snapshot->generation
                           && sentView.viewDataGeneration == viewGeneration.load() && colourGeneration.load() <= sentView.settingsGeneration;
    if (unchanged)
    {
        // The same picture is on its way or made; send again only when it was lost (a refused or
        // cancelled render), a few times at most, so a failing render cannot loop.
        const auto latest = renderer.fineSnapshot();
        if (! ((latest == nullptr || latest->settingsGeneration < sentView.settingsGeneration) && resendCount < 3 && ! renderer.isFineBusy()))
            return;
        ++resendCount;
    }
    else
    {
        resendCount = 0;
    }
    auto settings = copyColourSettings();
    // Recorded under the same lock and with the number of the very copy being sent, so the next
    // comparison is against what the renderer really got.
    sentView = { true, view, snapshot->generation, settings.generation, viewGeneration.load() };
    renderer.requestFineView (snapshot, std::move (settings), view, ++viewSerial, std::move (detailForView));
}

void SpectralAnalyzer::resetViewCaches()
{
    renderer.dropFineView();
    detailWorker.dropRequests();
    const std::lock_guard<std::mutex> lock (snapshotMutex);
    // The next request is sent even for an identical view, with its resend allowance restored.
    sentView.valid = false;
    resendCount = 0;
    // Counted as a change only if there was a detail to lose.
    if (detail != nullptr)
        ++viewGeneration;
    detail.reset();
    detailRegion = {};
}
} // namespace glimmerkey::spectral
