// Pins the sound of a dense patch and of every factory table to values rendered before the
// render and table paths were tuned for speed: any change of sound, however small, fails here.
#include "instruments/BuiltInSynth.h"
#include "instruments/synth/FactoryWavetables.h"
#include "instruments/synth/OscLayer.h"
#include "support/DenseSynthPatch.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace glimmerkey::instruments;

namespace
{
// The pinned tables below fit only these three values, because RMS is taken per block and the
// notes are placed by block. Twelve blocks of 512 samples make 6144 samples, or 128 ms at 48 kHz.
constexpr double pinRate = 48000.0;
constexpr int pinBlock = 512;
constexpr int pinBlocks = 12;

/** The dense patch, with layer A's unison voices also spread over the table and a sustain below full. */
void densePatch (BuiltInSynth& s, bool movingPosition)
{
    // The shared patch goes in first so that the spread and sustain set after it have the last
    // word.
    glimmerkey::test::denseSynthPatch (s, pinRate, movingPosition);
    s.setWavetableSpread (0, 0.4);
    s.setSustain (0.8);
}

/** Per block: the RMS of each channel and the left sample at a fixed odd offset. */
std::array<double, 3 * pinBlocks> renderMeasures (bool movingPosition)
{
    // Each call builds its own synth, so no voice, envelope or LFO phase carries over from another
    // case into the measured blocks.
    BuiltInSynth synth;
    densePatch (synth, movingPosition);
    juce::MidiBuffer start, end;
    // One note per channel from 2 to 16: v = 0 plays note 36 on channel 2 at sample 0, and v = 14
    // plays note 78 on channel 16 at sample 238. The staggered starts put note-ons at uneven
    // offsets inside the first block.
    for (int v = 0; v < 15; ++v)
    {
        const int channel = v < 14 ? v + 2 : 16;
        // Pressure is added before the note-on. For v = 0 both fall on sample 0, where the MIDI
        // buffer keeps insertion order, so the pressure is known when the voice starts.
        start.addEvent (juce::MidiMessage::channelPressureChange (channel, 40 + 5 * v), 0);
        start.addEvent (juce::MidiMessage::noteOn (channel, 36 + v * 3, (juce::uint8) (60 + 4 * v)), 17 * v);
        // Five notes (v = 0, 3, 6, 9 and 12) are released, so the second half of the render mixes
        // releasing voices with held ones.
        if (v % 3 == 0)
            end.addEvent (juce::MidiMessage::noteOff (channel, 36 + v * 3), 100 + v);
    }
    std::array<double, 3 * pinBlocks> measures {};
    juce::AudioBuffer<float> audio (2, pinBlock);
    for (int b = 0; b < pinBlocks; ++b)
    {
        // The note-ons go into block 0 and the releases into block 6. The other blocks get an
        // empty buffer, since passing either one again would repeat its events.
        synth.renderBlock (audio, b == 0 ? start : (b == pinBlocks / 2 ? end : juce::MidiBuffer()));
        for (int c = 0; c < 2; ++c)
            measures[(size_t) (3 * b + c)] = audio.getRMSLevel (c, 0, pinBlock);
        // A single sample also catches a change of phase or polarity that leaves the block's RMS
        // as it was.
        measures[(size_t) (3 * b + 2)] = audio.getSample (0, 301);
    }
    return measures;
}
} // namespace

/** Each case renders the patch with layer A's position fixed or moved by an LFO, through the
    8-lane oscillator reads (where the processor has them) or the 4-lane ones. */
class BuiltInSynthPinnedRender : public ::testing::TestWithParam<std::tuple<bool, bool>>
{
protected:
    // The read width is a static switch shared by the whole process. Resetting it here works after
    // a failed assertion too, so later tests do not inherit the narrow reads.
    void TearDown() override { OscLayer::allowWideReads (true); }
};

TEST_P (BuiltInSynthPinnedRender, DensePatchRendersAsBefore)
{
    // clang-format off
    static constexpr double fixedFrames[3 * pinBlocks] = {
        0.664159954, 0.543385684, 0.981656671, 0.533809543, 0.409184128, -0.135913149,
        0.587850571, 0.464152932, 0.999998152, 0.576922536, 0.462128609, -0.443199843,
        0.672253609, 0.502658308, -0.252993613, 0.590192735, 0.398459911, -0.0120412819,
        0.667808652, 0.53651607, 0.469692081, 0.715303838, 0.584544539, 0.697713375,
        0.556425214, 0.506346703, 0.309531212, 0.606550992, 0.553257227, 0.167176023,
        0.553261638, 0.3620345, 0.995930135, 0.48926115, 0.361373872, 0.808277726,
    };
    // Each row covers two blocks, so the blocks from the releases onward start at the fourth row.
    static constexpr double movingFrames[3 * pinBlocks] = {
        0.558162868, 0.380080491, 0.848819733, 0.404766798, 0.293091148, 0.00457166601,
        0.476707846, 0.374576539, 0.998408675, 0.467381001, 0.358077586, -0.258369535,
        0.513890862, 0.35204497, -0.179460466, 0.456288308, 0.294605792, 0.0379319675,
        0.558746815, 0.437710106, 0.523182988, 0.584514916, 0.45094198, 0.522168875,
        0.432637334, 0.383286923, 0.0466262698, 0.48427701, 0.418511629, 0.0680549741,
        0.451783419, 0.303647637, 0.959506392, 0.382343769, 0.275299698, 0.507435977,
    };
    // clang-format on
    const auto [moving, wide] = GetParam();
    // The width is chosen before the synth exists, so no block is rendered with the setting of
    // another case.
    OscLayer::allowWideReads (wide);
    const auto measures = renderMeasures (moving);
    // Only the moving flag picks the table. Both read widths are held to the same numbers and have
    // no pinned values of their own.
    const double* expected = moving ? movingFrames : fixedFrames;
    for (size_t i = 0; i < measures.size(); ++i)
    {
        // Turns the flat index back into its place: i = 20 is block 6, measure 2, the single left
        // sample.
        SCOPED_TRACE ("block " + std::to_string (i / 3) + ", measure " + std::to_string (i % 3));
        // The tolerance is relative with an absolute floor. An RMS of 0.664 may drift by about
        // 1.5e-5, while the sample at -0.012 still gets a little over 2e-6 instead of almost
        // nothing.
        EXPECT_NEAR (measures[i], expected[i], 2e-6 + 2e-5 * std::abs (expected[i]));
    }
}

// Two booleans combined give four cases. Their order, moving first and width second, has to match
// the way the test unpacks its parameter.
INSTANTIATE_TEST_SUITE_P (PositionAndReadWidth, BuiltInSynthPinnedRender,
                          ::testing::Combine (::testing::Bool(), ::testing::Bool()));

/** Every sample of 12 blocks of the moving patch, unspread (the unison voices glide on one line
    through the table, two at a time where the 8-lane reads run) or spread. */
namespace
{
// The result holds 512 left samples and then 512 right ones for each block, 12288 in all. The
// order matters only in being the same for both renders that are compared.
std::vector<float> movingPatchSamples (bool spread)
{
    BuiltInSynth synth;
    glimmerkey::test::denseSynthPatch (synth, pinRate, true);
    if (spread)
        synth.setWavetableSpread (0, 0.4);
    juce::MidiBuffer start;
    for (int v = 0; v < 15; ++v)
        start.addEvent (juce::MidiMessage::noteOn (v < 14 ? v + 2 : 16, 36 + v * 3, (juce::uint8) (60 + 4 * v)), 17 * v);
    std::vector<float> samples;
    juce::AudioBuffer<float> audio (2, pinBlock);
    for (int b = 0; b < pinBlocks; ++b)
    {
        synth.renderBlock (audio, b == 0 ? start : juce::MidiBuffer());
        // The samples are copied out at once because the next block is rendered into the same
        // audio buffer.
        for (int c = 0; c < 2; ++c)
            samples.insert (samples.end(), audio.getReadPointer (c), audio.getReadPointer (c) + pinBlock);
    }
    return samples;
}
} // namespace

TEST (BuiltInSynthReadWidths, AGlidingPositionRendersTheSameBitsThroughEitherWidth)
{
    for (const bool spread : { false, true })
    {
        SCOPED_TRACE (spread ? "spread" : "unspread");
        // Both renders of a pass differ in nothing but the width. Wide reads are switched back on
        // before the first assertion, so this test needs no fixture to restore them. On a
        // processor without 8-lane reads, both renders take the 4-lane path.
        OscLayer::allowWideReads (false);
        const auto narrow = movingPatchSamples (spread);
        OscLayer::allowWideReads (true);
        const auto wide = movingPatchSamples (spread);
        ASSERT_EQ (narrow.size(), wide.size());
        // The comparison is exact, with no tolerance, and a NaN counts as differing even from
        // itself. Counting first reports a mismatch as one number instead of thousands of
        // failures.
        int differing = 0;
        for (size_t i = 0; i < narrow.size(); ++i)
            differing += narrow[i] != wide[i] ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}

/** One case per factory table kind: each builds in a fraction of a second even under the sanitizers. */
class BuiltInSynthPinnedTable : public ::testing::TestWithParam<int>
{
};

TEST_P (BuiltInSynthPinnedTable, HoldsItsSamples)
{
    // Per table: frames 0, 21 and 63, each at levels 0 and 5, at samples 5 and 1333.
    // clang-format off
    static constexpr double expected[FactoryWavetables::count][12] = {
        { 0.0120473849, -0.637940168, 0.0120473849, -0.637940168, 0.00767334364, -0.474006027, 0.00706998352, -0.466409385, 0.885848343, -0.787103236, 0.0613087229, -0.759429574 },
        { 0.491098821, -0.436356306, 0.0339884833, -0.421014518, 0.627713025, -0.299067289, 0.158104494, -0.296594083, 0.894272864, -0.0267232861, 0.372073293, -0.0117804697 },
        { 0.00831034221, -0.440054119, 0.00831034221, -0.440054119, 0.00290670572, -0.518093526, 0.00290670572, -0.518093526, 0.00490784878, -0.594929993, 1.1724047e-05, -0.600755632 },
        { -0.803122878, 0.227519304, -0.0643092766, 0.196002468, -0.706757009, -0.438831717, -0.401441038, -0.575060785, -0.768740833, -0.433079839, -0.0641927347, -0.4612315 },
        { 0.0111608114, -0.543972015, 0.0111608449, -0.543971956, 0.0889914483, -0.181134313, 0.0620211624, -0.160129637, 0.239938214, 0.588790059, -0.0185749196, 0.000357997458 },
        { 0.0188275669, -0.687844694, 0.0188274905, -0.687844396, 0.0626853108, 0.645386636, 0.0608468354, 0.653390765, 0.149528041, 0.511514843, -0.0293778181, 0.327321559 },
        { 0.00417211978, -0.083812438, 0.00109277701, -0.11347799, 0.00498124631, -0.183306351, 0.00367254345, -0.197492883, 0.00734569551, -0.357389569, 0.00563984504, -0.347911865 },
        { 0.0153888119, -0.766933739, 0.0157153737, -0.766459703, 0.00675480021, -0.781045794, 0.0156777613, -0.766035914, 0.00185426208, -0.618794203, 0.0177148022, -0.784100115 },
        { 0.681926966, -0.605912983, 0.0471955203, -0.584609747, 0.683538437, -0.532558739, 0.0511260144, -0.508496344, 0.686761618, -0.385850281, 0.0589870028, -0.356269479 },
        { 0.0120473849, -0.637940168, 0.0120473849, -0.637940168, 0.00767334364, -0.474006027, 0.00706998352, -0.466409385, 0.885848343, -0.787103236, 0.0613087229, -0.759429574 },
        { 0.0103099681, -0.50249958, 0.0103099616, -0.50249964, 0.13837108, -0.491777748, 0.151961371, -0.490759104, 0.541139424, -0.189150006, 0.546910584, -0.181895599 },
        { 0.00362337986, -0.191867337, 0.00362337986, -0.191867337, 0.0234175287, -0.101001531, 0.0234175287, -0.101001531, 0.0868469328, -0.0851044059, 0.0868469328, -0.0851044059 },
        { -0.00241618231, -0.909166038, -0.00374657311, -0.910457194, 0.00442208862, -0.00313468231, 0.00256050122, -0.00240690191, 0.00137426506, -0.170498982, -7.86013698e-05, -0.17174077 },
        { 0.0172506738, -0.694235921, 0.0172450524, -0.694212496, 0.0298784338, -0.764046609, 0.0291787777, -0.762324572, 0.155581102, -0.787662268, 0.0630997047, -0.76483351 },
        { -0.431643516, 0.369186908, -0.431643486, 0.369186908, 0.00882290397, 0.137251273, 0.00882290024, 0.137251258, 0.00990409032, -0.791567504, 0.408902347, -0.326200247 },
        { 0.00477799913, -0.0369811244, 0.00248235534, -0.0365391821, 0.0179133005, -0.0331265293, 0.00399171608, -0.0318205096, 0.785580218, -0.0242556687, 0.0148825934, -0.0110776806 },
        { 0.765558898, -0.193213806, 0.0134218149, -0.130130142, 0.746257961, -0.0598483123, 0.0138577064, -0.0818652362, 0.779507935, -0.0663746893, 0.0153256003, -0.0727125704 },
        { 0.0117666442, -0.573497772, 0.0117666572, -0.573497891, -0.27960366, -0.490534246, -0.253971756, -0.494265348, -0.874110937, 0.248890683, -0.797215104, 0.237697601 },
    };
    // clang-format on
    const int kind = GetParam();
    SCOPED_TRACE (FactoryWavetables::name (kind));
    const auto table = FactoryWavetables::build (kind);
    // A table of another size ends the test here, before the loops read its frames by index.
    ASSERT_EQ (table->numFrames(), FactoryWavetables::framesPerTable);
    int i = 0;
    // The nesting order has to match the order of the numbers in a row: frame outermost, then
    // level, then sample. Frame 21, level 5, sample 1333 is entry 4 + 2 + 1 = 7.
    for (const int frame : { 0, 21, 63 })
        for (const int level : { 0, 5 })
            for (const int sample : { 5, 1333 })
            {
                EXPECT_NEAR (table->level (frame, level)[sample], expected[kind][i], 1e-6)
                    << "frame " << frame << ", level " << level << ", sample " << sample;
                ++i;
            }
}

// The range leaves out its end, so kinds run from 0 to count - 1 and each indexes its own row.
// Raising count without adding a row leaves that row zero, and the new table is then compared with
// zeros. Reordering the kinds means reordering the rows.
INSTANTIATE_TEST_SUITE_P (EveryKind, BuiltInSynthPinnedTable, ::testing::Range (0, FactoryWavetables::count));
