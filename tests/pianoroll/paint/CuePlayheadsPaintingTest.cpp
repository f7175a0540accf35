/*
 * Checks where cue voices put their playheads, first as plain arithmetic and then in rendered
 * pixels. The table test feeds voices straight to cuePlayheadBeat and cueSketchBeat, while the
 * painting tests set up a RollPaintBench and its transport, render, and read pixels back at
 * positions taken from the bench's geometry. The bench is given a pointer to the CuePlayback, so
 * changes made to the cues between renders reach the next frame without being handed over again.
 */
#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/CueVoices.h"
#include "pianoroll/paint/PlaybackCursor.h"
#include "pianoroll/paint/PlayheadPicture.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::pianoroll::CuePlayback;
using glimmerkey::pianoroll::CueVoice;
using glimmerkey::test::RollPaintBench;

namespace
{
// The voice is active from the start; whether it has been launched follows from comparing
// launchBeat with the transport's beat. Its own beat is startBeat plus the beats since launch:
// launch 10, start 4 and transport 12.5 give 6.5. A length of 0 never turns back.
CueVoice cueVoice (double launch, double start, double length, double loopBack, int colour = 0)
{
    CueVoice v;
    v.active = true;
    v.launchBeat = launch;
    v.startBeat = start;
    v.length = length;
    v.loopBack = loopBack;
    v.colourIndex = colour;
    return v;
}
} // namespace

TEST (CueVoices, PlayheadsAndSoundingBeatsFollowEachVoicesLoop)
{
    struct Case
    {
        const char* name;
        CueVoice v;
        double h;
        bool loopWhileHeld;
        // Beats in the voice's own material, not the transport's; -1 means there is none at h.
        double playhead, sounding;
    };
    // With start 4, length 4 and loop-back 1 the first pass ends at beat 8 and returns to 5, so
    // later passes last 3 beats. At 16.5 the voice is 6.5 beats in, 2.5 past its end: 5 + 2.5 =
    // 7.5. At 14.05 the sound is already at 5.05 while the playhead is still held just short of 8.
    const Case cases[] = {
        { "not launched yet", cueVoice (10.0, 4.0, 4.0, 1.0), 9.0, true, -1.0, -1.0 },
        { "inside its first pass", cueVoice (10.0, 4.0, 4.0, 1.0), 12.5, true, 6.5, 6.5 },
        { "looping back: 6.5 beats in, length 4, loop-back 1", cueVoice (10.0, 4.0, 4.0, 1.0), 16.5, true, 7.5, 7.5 },
        { "right at the turn it stays at the end", cueVoice (10.0, 4.0, 4.0, 1.0), 14.05, true, 7.9999, 5.05 },
        { "not looping while held: gone after its end", cueVoice (10.0, 4.0, 4.0, 1.0), 16.5, false, -1.0, 7.5 },
        { "unbounded", cueVoice (2.0, 8.0, 0.0, 0.0), 102.0, true, 108.0, 108.0 },
        { "loop-back past the length: loops the whole", cueVoice (0.0, 0.0, 2.0, 3.0), 5.0, true, 1.0, 1.0 },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        EXPECT_NEAR (pianoroll::cuePlayheadBeat (k.v, k.h, k.loopWhileHeld), k.playhead, 1.0e-9);
        // No loopWhileHeld is passed here, so the sounding beat goes on looping even in the row
        // where the playhead is gone.
        EXPECT_NEAR (pianoroll::cueSketchBeat (k.v, k.h), k.sounding, 1.0e-9);
    }
}

TEST (CuePlayheadsPainting, EachVoiceGetsAPlayheadInItsColourInsteadOfTheMainOne)
{
    RollPaintBench bench;
    bench.scrollTo (-1.0, 84.0);
    bench.state.transport.playing = true;
    bench.state.transport.playheadBeat = 12.5;
    CuePlayback cues;
    cues.poly = true;
    cues.voices[0] = cueVoice (10.0, 1.0, 0.0, 0.0, 1); // at beat 3.5
    cues.voices[3] = cueVoice (12.0, 6.0, 0.0, 0.0, 5); // at beat 6.5
    bench.cuePlayback = &cues;
    const auto geo = bench.geometry();
    const auto grid = bench.layout().grid;
    // Samples halfway down the grid, where the playhead's line runs, well below the grid's top
    // edge.
    const auto at = [&] (const juce::Image& image, double beat) {
        return RollPaintBench::pixel (image, juce::Point<float> (geo.beatToX (beat), grid.getCentreY()));
    };
    const juce::Colour main (bench.state.look.playheadColour);

    auto image = bench.render();
    EXPECT_LT (RollPaintBench::distance (at (image, 3.5), pianoroll::cueColour (1)), 100);
    EXPECT_LT (RollPaintBench::distance (at (image, 6.5), pianoroll::cueColour (5)), 100);
    EXPECT_GT (RollPaintBench::distance (at (image, 12.5), main), 60) << "the cues' playheads replace the main one";

    // Past the timeline's end the cue playheads still play.
    bench.state.transport.playheadBeat = 70.0;
    // The voice's own beat, 1 + (70 - 68) = 3, places its playhead, so it stays in view however
    // far the transport has run.
    cues.voices[0] = cueVoice (68.0, 1.0, 0.0, 0.0, 1);
    cues.voices[3].active = false;
    image = bench.render();
    EXPECT_LT (RollPaintBench::distance (at (image, 3.0), pianoroll::cueColour (1)), 100);

    // Not side by side: the main playhead, unless a cue started this playback in TRIGGER mode.
    cues.poly = false;
    bench.state.transport.playheadBeat = 5.0;
    image = bench.render();
    EXPECT_LT (RollPaintBench::distance (at (image, 5.0), main), 40);
    cues.startedByTrigger = true;
    // The flag and the mode are set together for this frame. Voice 0 is still active but launches
    // at beat 68, so at beat 5 it has no playhead to show either.
    bench.state.tool.playbackMode = 1;
    image = bench.render();
    EXPECT_GT (RollPaintBench::distance (at (image, 5.0), main), 60);
    EXPECT_FALSE (bench.report.contains ("drawPlaybackCursor"));
}

TEST (CuePlayheadsPainting, KeysLightForTheNotesEachVoiceSounds)
{
    RollPaintBench bench;
    bench.scrollTo (0.0, 80.0);
    bench.addNote (62, 2.0, 1.0);  // sounded by the cueVoice (sketch beat 2.5)
    bench.addNote (74, 20.0, 1.0); // under the playhead itself, not sounded by any voice
    bench.state.transport.playing = true;
    bench.state.transport.playheadBeat = 20.5;
    CuePlayback cues;
    cues.poly = true;
    // Unbounded from beat 2: at transport 20.5 it is at 2.5, inside the first note's span of 2 to
    // 3.
    cues.voices[2] = cueVoice (20.0, 2.0, 0.0, 0.0);
    bench.cuePlayback = &cues;
    const auto geo = bench.geometry();
    // One pixel in from the keyboard's right edge, halfway down the pitch's row.
    const auto keyPixel = [&] (const juce::Image& image, int pitch) {
        return RollPaintBench::pixel (image, juce::Point<float> ((float) geo.keyboardWidth() - 1.0f,
                                                                 geo.pitchToY (pitch) + geo.rowHeight() * 0.5f));
    };
    const auto lit = bench.render();
    // Just the voice changes between the two frames; the transport and poly stay as they were, so
    // a key that differs was lit by the voice.
    cues.voices[2].active = false;
    const auto unlit = bench.render();
    EXPECT_NE (keyPixel (lit, 62), keyPixel (unlit, 62));
    EXPECT_EQ (keyPixel (lit, 74), keyPixel (unlit, 74));
}

TEST (CuePlayheadsPainting, APlayheadPictureReplacesTheTriangleAtItsSizeTimesTheUiScale)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // The setting names a picture in the playhead folder, under the bench's private settings root.
        RollPaintBench bench (1200, 700, scale);
        ASSERT_TRUE (pianoroll::PlayheadPicture::pictureFolder().createDirectory());
        juce::Image wide (juce::Image::ARGB, 60, 20, true);
        // Opaque white, so that the tint shows as the playhead colour itself.
        wide.clear (wide.getBounds(), juce::Colours::white);
        const auto file = pianoroll::PlayheadPicture::pictureFolder().getChildFile ("head.png");
        {
            // FileOutputStream appends to a file that exists, so an earlier picture has to go
            // first. The inner scope closes the stream before the render needs the file.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (wide, out));
        }
        auto& prefs = prefs::Preferences::instance();
        prefs.playheadImageFile = file.getFullPathName();
        prefs.playheadImageSize = 40.0f;
        prefs.playheadImageAnchorX = 0.5f;
        prefs.playheadImageAnchorY = 1.0f; // standing on the grid's top edge
        prefs.playheadImageTint = true;
        bench.scrollTo (-1.0, 84.0);
        bench.state.transport.playing = true;
        bench.state.transport.playheadBeat = 4.0;
        const auto image = bench.render();
        // Preferences is one shared instance that outlives the bench, so the picture is taken off
        // as soon as the frame is held in image.
        prefs.playheadImageFile = {};

        const auto geo = bench.geometry();
        // Anchored at (0.5, 1), the picture reaches 20 s to either side of x and about 13.3 s up
        // from top. At scale 2 that is 40 and 26.7 pixels. The samples 18 s across and 6 s up fall
        // inside it, those 23 s across or 16 s up just outside.
        const float x = geo.beatToX (4.0), top = bench.layout().grid.getY(), s = scale;
        const juce::Colour C (bench.state.look.playheadColour);
        // 40 s px wide (the picture is wider than high), 40 s / 3 high, tinted in the playhead colour.
        EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (image, juce::Point<float> (x - 18.0f * s, top - 6.0f * s)), C), 40);
        EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (image, juce::Point<float> (x + 18.0f * s, top - 6.0f * s)), C), 40);
        EXPECT_GT (RollPaintBench::distance (RollPaintBench::pixel (image, juce::Point<float> (x + 23.0f * s, top - 6.0f * s)), C), 60);
        EXPECT_GT (RollPaintBench::distance (RollPaintBench::pixel (image, juce::Point<float> (x + 18.0f * s, top - 16.0f * s)), C), 60);
    }
}
