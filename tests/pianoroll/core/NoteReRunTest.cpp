#include "model/NoteSequence.h"
#include "pianoroll/core/NoteAnalysis.h"
#include "pianoroll/core/RollContext.h"
#include "prefs/Preferences.h"
#include "pianoroll/support/RollBench.h"
#include "voice/takes/RecordSimplify.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::RollBench;

// The roll's re-run of a take cleans a note like a voice take with the ordinary tolerances; the
// high-sample capture setting, which keeps nearly every recorded point, is for notes as they
// are recorded.
TEST (NoteReRun, SimplifiesWithTheOrdinaryTolerancesWhateverTheHighSampleSetting)
{
    RollBench bench;
    auto& prefs = *bench.roll().context().services.preferences;
    const auto saved = std::make_tuple (prefs.mpeHighSampleRecording, prefs.recordSimplifyMode, prefs.recordCaptureLFOs);
    prefs.mpeHighSampleRecording = true;
    prefs.recordSimplifyMode = 1; // Geometric: no polish after the simplification
    prefs.recordCaptureLFOs = false;

    model::NoteData note;
    note.noteNumber = 60;
    note.startBeat = 0.0;
    note.lengthBeats = 4.0;
    for (int i = 0; i <= 200; ++i)
        note.pitchPoints.push_back ({ i * 0.02, 0.4 * std::sin (i * 0.13) + 0.02 * std::sin (i * 1.7) });
    const int id = bench.sequence().addNote (note);
    const auto added = bench.note (id);
    ASSERT_TRUE (added.has_value());

    const auto simplified = [&] (bool highSample) {
        auto copy = *added;
        copy.rawTake = true;
        voice::RecordSimplify (copy, highSample, prefs.recordSimplifyMode, 0.25, prefs.recordSimplifyStrength,
                               prefs.recordSimplifyStrengthExpr, false);
        return copy.pitchPoints.size();
    };
    ASSERT_NE (simplified (false), simplified (true)) << "the curve does not tell the two apart";

    pianoroll::detectLfoOnNote (bench.roll().context(), id, false, true);
    EXPECT_EQ (bench.note (id)->pitchPoints.size(), simplified (false));

    std::tie (prefs.mpeHighSampleRecording, prefs.recordSimplifyMode, prefs.recordCaptureLFOs) = saved;
}
