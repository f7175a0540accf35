/*
 * Renders short note lists and fixed levels through OfflineAudioRender and checks the files, the
 * values it reports through the settings' pointers and what is left on disk after a failure.
 * Format, length and peak are measured with sox, so they don't rest on the code that wrote the
 * file. The fixture points the app folders at a temporary one for the length of a test. At the
 * tempo of 120 in settingsFor one beat is half a second, which is how beats turn into the frame
 * counts expected below.
 */
#include "files/render/OfflineAudioRender.h"
#include "spectral/ScanRenderFiles.h"
#include "platform/AppFolders.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using files::AudioRenderSettings;
using files::OfflineAudioRender;

namespace
{
/** What sox's own tools make of a file: "soxi" for the format, "sox -n stat" for the peak. */
struct SoxView
{
    // Peak stays at -1 when sox gives no amplitude line, so a failed reading can't pass for
    // silence.
    juce::int64 frames = -1;
    int rate = 0, channels = 0, bits = 0;
    juce::String encoding;
    double peak = -1.0;
};

/** The program's standard output, or its error output ("sox ... stat" reports there). */
juce::String run (const juce::StringArray& args, int streams = juce::ChildProcess::wantStdOut)
{
    // A program that doesn't start gives an empty string. Otherwise reading goes on until the
    // program has ended, so the result is the whole output.
    juce::ChildProcess process;
    if (! process.start (args, streams))
        return {};
    return process.readAllProcessOutput();
}

SoxView readWithSox (const juce::File& file)
{
    SoxView v;
    const auto path = file.getFullPathName();
    v.frames = run ({ "soxi", "-s", path }).trim().getLargeIntValue();
    v.rate = run ({ "soxi", "-r", path }).trim().getIntValue();
    v.channels = run ({ "soxi", "-c", path }).trim().getIntValue();
    v.bits = run ({ "soxi", "-b", path }).trim().getIntValue();
    v.encoding = run ({ "soxi", "-e", path }).trim();
    const auto stat = run ({ "sox", path, "-n", "stat" }, juce::ChildProcess::wantStdErr);
    const auto maxLine = stat.fromFirstOccurrenceOf ("Maximum amplitude:", false, false).upToFirstOccurrenceOf ("\n", false, false);
    const auto minLine = stat.fromFirstOccurrenceOf ("Minimum amplitude:", false, false).upToFirstOccurrenceOf ("\n", false, false);
    // The peak is the larger distance from zero on either side: with 0.5 on the left and -0.25 on
    // the right, sox reports both ends and 0.5 wins.
    if (maxLine.isNotEmpty())
        v.peak = juce::jmax (std::abs (maxLine.trim().getDoubleValue()), std::abs (minLine.trim().getDoubleValue()));
    return v;
}

bool soxAvailable()
{
    return juce::File ("/usr/bin/soxi").existsAsFile() || run ({ "soxi", "-V1" }).isNotEmpty();
}

/** An instrument that plays a level of 0.5 (left) and -0.25 (right) while any note is held, and
    keeps every message it was handed. */
struct HeldLevelInstrument
{
    // Notes on minus notes off, kept across blocks, so a note that spans several blocks keeps
    // sounding.
    int held = 0;
    std::vector<juce::MidiMessage> heard;
    std::function<void()> onBlock;

    OfflineAudioRender::InstrumentCallback callback()
    {
        // The lambda holds this, so the instrument must outlive the render. All messages of a
        // block are taken in before its audio is filled, so the level applies to the block as a
        // whole and not from the message's own sample on.
        return [this] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) {
            for (const auto m : midi)
            {
                const auto msg = m.getMessage();
                heard.push_back (msg);
                // JUCE treats a note-on with velocity 0 as a note-off, so both forms of release
                // count down.
                held += msg.isNoteOn() ? 1 : msg.isNoteOff() ? -1 : 0;
            }
            // With no note held the buffer stays as it was handed in; the silence the tests expect
            // comes from the caller.
            if (held > 0)
            {
                audio.clear();
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    audio.setSample (0, i, 0.5f), audio.setSample (1, i, -0.25f);
            }
            if (onBlock)
                onBlock();
        };
    }
    int count (bool on) const
    {
        return (int) std::count_if (heard.begin(), heard.end(), [on] (const auto& m) { return on ? m.isNoteOn() : m.isNoteOff(); });
    }
};

model::NoteData noteAt (double start, double length)
{
    model::NoteData n;
    n.startBeat = start;
    n.lengthBeats = length;
    return n;
}

// The expected length is (endBeat x 0.5 + tail) seconds times the rate, so 3 beats and 0.1 s at
// 44.1 kHz are 1.6 x 44100 = 70560 frames.
AudioRenderSettings settingsFor (double endBeat, double tail, double rate = 44100.0)
{
    AudioRenderSettings s;
    s.sampleRate = rate;
    s.tempo = 120.0;
    s.rangeEndBeat = endBeat;
    s.tailSeconds = tail;
    return s;
}
} // namespace

struct OfflineRender : ::testing::Test
{
    test::TempFolder temp;
    // The folder is a member and exists before this body runs. The destructor's body drops the
    // override before the member goes away, so the app folders don't point at a folder that is
    // gone.
    OfflineRender() { platform::AppFolders::overrideRootForTesting (temp.get()); }
    ~OfflineRender() override { platform::AppFolders::overrideRootForTesting ({}); }
};

TEST_F (OfflineRender, FilesHoldExactlyTheFramesInTheChosenFormat)
{
    ASSERT_TRUE (soxAvailable());
    // 70560 leaves 416 after 137 blocks of 512. At 48 and 96 kHz the lengths are 76800 and 153600,
    // exactly 150 and 300 blocks, so both endings are covered.
    EXPECT_NE ((juce::int64) (1.6 * 44100.0) % 512, 0); // the 44.1 kHz files end on a short block
    const struct
    {
        const char* label;
        bool flac;
        // depth is what is asked for and bits what the file must hold; they differ for FLAC, where
        // 32 becomes 24.
        int depth, bits;
        const char* encoding;
        double rate;
    } cases[] = { { "WAV 16", false, 16, 16, "Signed Integer PCM", 44100.0 },
                  { "WAV 24", false, 24, 24, "Signed Integer PCM", 48000.0 },
                  { "WAV 32 float", false, 32, 32, "Floating Point PCM", 96000.0 },
                  { "FLAC 24", true, 24, 24, "FLAC", 44100.0 },
                  { "FLAC asked for 32", true, 32, 24, "FLAC", 48000.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto s = settingsFor (3.0, 0.1, c.rate);
        s.flac = c.flac;
        s.bitDepth = c.depth;
        float peak = -1.0f;
        int events = -1;
        std::atomic<float> progress { 0.0f };
        s.peak = &peak;
        s.midiEventCount = &events;
        s.progress = &progress;
        HeldLevelInstrument synth;
        const auto file = temp / (juce::String ("r") + (c.flac ? ".flac" : ".wav"));

        // The note lasts from 0.25 s to 0.75 s, inside the range, so one on and one off are
        // expected.
        ASSERT_TRUE (OfflineAudioRender::render (file, synth.callback(), { noteAt (0.5, 1.0) }, s, nullptr));
        const auto total = (juce::int64) (1.6 * c.rate); // 3 beats at 120 bpm plus 0.1 s
        EXPECT_EQ (OfflineAudioRender::totalFrames (s), total);

        const auto sox = readWithSox (file);
        EXPECT_EQ (sox.frames, total);
        EXPECT_EQ (sox.rate, (int) c.rate);
        EXPECT_EQ (sox.channels, 2);
        EXPECT_EQ (sox.bits, c.bits);
        EXPECT_EQ (sox.encoding, c.encoding);
        EXPECT_NEAR (sox.peak, 0.5, 0.001);
        EXPECT_FLOAT_EQ (peak, 0.5f);
        EXPECT_FLOAT_EQ (progress.load(), 1.0f);
        EXPECT_GE (events, 2); // the note's on and off, and the engine's set-up messages
        EXPECT_EQ (synth.count (true), 1);
        EXPECT_EQ (synth.count (false), 1);
        EXPECT_TRUE (OfflineAudioRender::describe (s).contains (juce::String (c.bits) + "-bit"));
    }
}

TEST_F (OfflineRender, RangeEdgesSilenceAndNormalising)
{
    // A note at the range end (or a hair before it) never sounds; an empty range with no tail is a
    // valid empty file with a peak of 0.
    {
        // The range ends at frame 44100. 1e-10 beats before it is about two millionths of a frame,
        // which must count as the end itself.
        HeldLevelInstrument synth;
        float peak = -1.0f;
        auto s = settingsFor (2.0, 0.0);
        s.peak = &peak;
        ASSERT_TRUE (OfflineAudioRender::render (temp / "edge.wav", synth.callback(), { noteAt (2.0, 1.0), noteAt (2.0 - 1e-10, 1.0) }, s, nullptr));
        EXPECT_EQ (synth.count (true), 0);
        EXPECT_EQ (peak, 0.0f);
    }
    {
        HeldLevelInstrument synth;
        float peak = -1.0f;
        // Normalising is on with a peak of 0, where the gain 0.8912509 / 0 has no finite value, so
        // an empty render has to be let through unscaled.
        auto s = settingsFor (0.0, 0.0);
        s.peak = &peak;
        s.normalize = true;
        ASSERT_TRUE (OfflineAudioRender::render (temp / "empty.wav", synth.callback(), { noteAt (0.0, 1.0) }, s, nullptr));
        EXPECT_EQ (readWithSox (temp / "empty.wav").frames, 0);
        EXPECT_EQ (peak, 0.0f);
    }

    // Normalising brings the peak to -1 dBFS; a peak already there is left alone.
    const std::pair<float, double> levels[] = { { 0.5f, 0.8912509 }, { 0.8912f, 0.8912 } };
    // -1 dBFS is 10 to the power -1/20 = 0.8912509, so a level of 0.5 is scaled by about 1.7825.
    for (const auto& [level, expected] : levels)
    {
        SCOPED_TRACE (level);
        auto s = settingsFor (2.0, 0.0);
        s.normalize = true;
        s.bitDepth = 32;
        const auto file = temp / "norm.wav";
        // A structured binding can't be captured directly in C++17, hence the copy under the same
        // name.
        const auto callback = [level = level] (juce::AudioBuffer<float>& audio, juce::MidiBuffer&) {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (audio.getWritePointer (ch), level, audio.getNumSamples());
        };
        ASSERT_TRUE (OfflineAudioRender::render (file, callback, {}, s, nullptr));
        EXPECT_NEAR (readWithSox (file).peak, expected, 1.0e-4);
        EXPECT_FALSE (file.getSiblingFile ("norm_norm.wav").exists());
    }
}

TEST_F (OfflineRender, CancelAndInstrumentFailuresDeleteTheFile)
{
    // Cancelled during the first block: the instrument still hears the note released.
    {
        std::atomic<bool> cancel { false };
        HeldLevelInstrument synth;
        synth.onBlock = [&] { cancel = true; };
        const auto file = temp / "cancel.wav";
        // The note would end after 2 s of a 5 s render, so the one note-off counted below is sent
        // because of the cancel.
        EXPECT_FALSE (OfflineAudioRender::render (file, synth.callback(), { noteAt (0.0, 4.0) }, settingsFor (8.0, 1.0), &cancel));
        EXPECT_FALSE (file.exists());
        EXPECT_EQ (synth.count (true), 1);
        EXPECT_EQ (synth.count (false), 1);
    }
    // An instrument that throws.
    {
        const auto file = temp / "throw.wav";
        int blocks = 0;
        const auto throwing = [&] (juce::AudioBuffer<float>&, juce::MidiBuffer&) {
            // The fault comes on the third call, when two blocks have been handled already. render
            // has to turn the exception into false; letting it out would end the test.
            if (++blocks == 3)
                throw std::runtime_error ("plug-in fault");
        };
        EXPECT_FALSE (OfflineAudioRender::render (file, throwing, {}, settingsFor (8.0, 0.0), nullptr));
        EXPECT_FALSE (file.exists());
    }
    // A file that cannot be created.
    HeldLevelInstrument synth;
    EXPECT_FALSE (OfflineAudioRender::render ((temp / "no").getChildFile ("such").getChildFile ("x.wav"), synth.callback(), {}, settingsFor (1.0, 0.0), nullptr));
}

TEST_F (OfflineRender, DescriptionsNamesAndOldRenders)
{
    // 32 bits read as float for WAV, but FLAC is described as 24-bit, the depth it is written
    // with.
    const struct
    {
        int depth;
        bool flac, normalize, effects;
        double rate;
        const char* text;
    } cases[] = { { 24, false, true, true, 48000.0, "24-bit 48kHz WAV, normalized" },
                  { 32, false, false, true, 44100.0, "32-bit float 44.1kHz WAV" },
                  { 32, true, false, false, 96000.0, "24-bit 96kHz FLAC, dry (no FX)" },
                  { 16, false, false, true, 88200.0, "16-bit 88kHz WAV" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        AudioRenderSettings s;
        s.bitDepth = c.depth, s.flac = c.flac, s.normalize = c.normalize, s.includeEffects = c.effects, s.sampleRate = c.rate;
        EXPECT_EQ (OfflineAudioRender::describe (s), c.text);
    }
    // juce::Time counts months from 0, and the hour and minute are padded to two digits.
    EXPECT_EQ (OfflineAudioRender::label ("Synth", juce::Time (2026, 0, 5, 9, 7)), "Synth 09:07");

    // Renders older than seven days go when the next one is named; newer ones and other files stay.
    const auto folder = OfflineAudioRender::audioExportFolder();
    EXPECT_TRUE (folder.isAChildOf (platform::AppFolders::temporary()));
    const auto old = folder.getChildFile ("Glimmerkey_render_old.wav");
    const auto recent = folder.getChildFile ("Glimmerkey_render_recent.wav");
    const auto other = folder.getChildFile ("mine.wav");
    for (const auto& f : { old, recent, other })
        ASSERT_TRUE (f.replaceWithText ("x"));
    const auto now = juce::Time::getCurrentTime();
    old.setLastModificationTime (now - juce::RelativeTime::days (8));
    // As old as the first file, so its name is what spares it.
    other.setLastModificationTime (now - juce::RelativeTime::days (8));
    // Asking for the next name does the clearing, so the file times have to be set before this.
    const auto next = OfflineAudioRender::makeExportRenderFile (true);
    EXPECT_FALSE (old.exists());
    EXPECT_TRUE (recent.exists());
    EXPECT_TRUE (other.exists());
    EXPECT_TRUE (next.getFileName().startsWith ("Glimmerkey_render_"));
    EXPECT_EQ (next.getFileExtension(), ".flac");
    // The time and the id in the name vary, so its length is compared with a sample of the same
    // shape.
    EXPECT_EQ (next.getFileNameWithoutExtension().length(), juce::String ("Glimmerkey_render_20260101_101010_abcdef01").length());

    const auto scan = OfflineAudioRender::makeScanRenderFile();
    EXPECT_TRUE (scan.getFileName().startsWith ("scan-render-"));
    EXPECT_EQ (scan.getParentDirectory(), spectral::scanRenderFolder());
}

TEST_F (OfflineRender, ANormaliseThatCannotReplaceTheRenderLeavesItWhole)
{
    auto s = settingsFor (2.0, 0.0);
    s.bitDepth = 32;
    const auto file = temp / "render.wav";
    const auto half = [] (juce::AudioBuffer<float>& audio, juce::MidiBuffer&) {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.5f, audio.getNumSamples());
    };
    ASSERT_TRUE (OfflineAudioRender::render (file, half, {}, s, nullptr));
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));

    // The render cannot be replaced (read-only): the scaled copy is thrown away, the render stays.
    ASSERT_TRUE (file.setReadOnly (true));
    EXPECT_FALSE (OfflineAudioRender::normalise (file, 0.5f, s));
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
    // The pattern matches any file whose name begins with render, so a count of 1 means the render
    // alone.
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "render*"), 1) << "no copy left beside it";

    // The same call now succeeds, which ties the refusal above to the read-only state.
    ASSERT_TRUE (file.setReadOnly (false));
    EXPECT_TRUE (OfflineAudioRender::normalise (file, 0.5f, s));
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "render*"), 1);
    if (soxAvailable())
    {
        EXPECT_NEAR (readWithSox (file).peak, 0.8912509, 1.0e-4);
    }
}

// The library's file stream dropped a failure of its last buffered bytes: a render onto a disk
// that filled at its very end was reported whole, and a normalise copied the cut file over the
// render it replaced.
TEST_F (OfflineRender, ADiskThatFillsAtTheLastBytesFailsTheRenderAndKeepsWhatWasWhole)
{
    auto s = settingsFor (4.0, 0.0);
    s.bitDepth = 32;
    const auto half = [] (juce::AudioBuffer<float>& audio, juce::MidiBuffer&) {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.5f, audio.getNumSamples());
    };
    const auto file = temp / "render.wav";
    // A first render measures the exact size; it is deleted so that the limited one starts without
    // a file.
    ASSERT_TRUE (OfflineAudioRender::render (file, half, {}, s, nullptr));
    const auto whole = (rlim_t) file.getSize();
    ASSERT_TRUE (file.deleteFile());

    juce::String problem;
    s.problem = &problem;
    {
        // One byte less than needed lets everything through but the very end. The limit is lifted
        // when the block closes, which the full render after it depends on.
        const test::FileSizeLimit oneByteShort (whole - 1);
        EXPECT_FALSE (OfflineAudioRender::render (file, half, {}, s, nullptr));
    }
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (problem.startsWith ("The file could not be written: ")) << problem;

    // A whole render; normalising it needs a second file of the same size beside it.
    ASSERT_TRUE (OfflineAudioRender::render (file, half, {}, s, nullptr));
    juce::MemoryBlock rendered;
    ASSERT_TRUE (file.loadFileAsData (rendered));
    {
        // The scaled copy is as long as the render, so it too fails at its last byte, and the
        // render must not be touched before the copy is whole.
        const test::FileSizeLimit oneByteShort (whole - 1);
        EXPECT_FALSE (OfflineAudioRender::normalise (file, 0.5f, s));
    }
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, rendered) << "the render stays as it was written";
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFiles, "render*"), 1);

}

// A disk with room for the render but not for its normalised copy: the render is kept as
// rendered and the user is told; with no room even for the render, the disk is named.
TEST_F (OfflineRender, ADiskWithoutRoomForTheNormalisedCopyKeepsTheRenderAndSaysSo)
{
    auto s = settingsFor (4.0, 0.0);
    s.bitDepth = 32;
    s.normalize = true;
    const auto half = [] (juce::AudioBuffer<float>& audio, juce::MidiBuffer&) {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.5f, audio.getNumSamples());
    };
    // 4 beats are 2 s or 88200 frames, times 2 channels and 4 bytes: 705,600. The disk gets
    // 1,058,400, so a render leaves at most 352,800, half of what a copy needs.
    const auto size = (juce::int64) OfflineAudioRender::totalFrames (s) * 2 * 4;
    test::SmallDisk disk (size * 3 / 2);
    if (! disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    juce::String problem;
    s.problem = &problem;
    const auto file = disk.root().getChildFile ("render.wav");
    // render gives true although normalising failed, since the file is whole. A caller has to look
    // at problem even after success.
    EXPECT_TRUE (OfflineAudioRender::render (file, half, {}, s, nullptr));
    EXPECT_EQ (problem, "The file could not be normalised and was kept as rendered.");
    EXPECT_GE (file.getSize(), size);
    EXPECT_EQ (disk.root().getNumberOfChildFiles (juce::File::findFiles), 1);

    // Cleared so that the text checked next can't be the one from the first render.
    problem = {};
    EXPECT_FALSE (OfflineAudioRender::render (disk.root().getChildFile ("second.wav"), half, {}, s, nullptr));
    EXPECT_EQ (problem, "The file could not be written: the disk is full.");
    EXPECT_EQ (disk.root().getNumberOfChildFiles (juce::File::findFiles), 1);
}
