/*
 * Builds the sketch that saved-state tests write, damage and read back. buildRichSketch works
 * through one processor's main sequence, arrangement, triggers, lists, view state and settings,
 * and richNote supplies its notes, also on their own to tests that need just a few. Order matters
 * in places: a named state captures the sequence as it stands at that moment, and the trigger
 * state is published after its cues and routes are in. The functions are inline because several
 * test sources include this header.
 */
#pragma once

#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/BuiltInViewKeys.h"

namespace glimmerkey::testsupport
{
namespace viewkeys = processor::state::viewkeys;

/** A note with every kind of curve: handled and broken pitch points, the three expression curves,
    a pitch LFO with its envelopes, an expression LFO, a colour gradient and chop settings. */
inline model::NoteData richNote (int number, double start)
{
    model::NoteData n;
    n.noteNumber = number;
    n.startBeat = start;
    n.lengthBeats = 1.5;
    n.velocity = 90;
    n.microPitch = 0.25;
    // Point times run from 0 to 1 although the note is 1.5 beats long. Short entries leave the
    // remaining members at their defaults, so plain and fully specified points sit in one curve.
    n.pitchPoints = { { 0.0, 0.0 }, { 0.4, 1.5, -0.1, 0.2, 0.1, -0.2, true, false }, { 1.0, -0.5, 0.0, 0.0, 0.0, 0.0, false, true } };
    n.pressurePoints = { { 0.0, 0.2 }, { 0.5, 0.9, -0.1, 0.0, 0.1, 0.05 }, { 1.0, 0.4 } };
    n.slidePoints = { { 0.0, 0.1 }, { 1.0, 0.8 } };
    n.panPoints = { { 0.0, 0.3 }, { 1.0, 0.7 } };
    n.pressureEdited = true;
    n.releaseVelocity = 30;
    n.hasCustomColours = true;
    n.colourA = 0xff336699;
    n.colourB = 0xff996633;
    n.expressionGradientStops = { { 0.0f, 0xff000000 }, { 1.0f, 0xffffffff } };
    n.hasPointColour = true;
    n.pointColour = 0xff00ff00;
    // Each note made here gets group 3, so the ones added to one sequence form a single group
    // there.
    n.groupId = 3;

    model::PitchLfo lfo;
    lfo.startTime = 0.1;
    lfo.endTime = 0.9;
    lfo.cycles = 3.0;
    lfo.depth = 0.5;
    lfo.shapePoints = { { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } };
    lfo.depthPoints = { { 0.0, 1.0 }, { 1.0, 0.5 } };
    // push_back stores a copy, so the LFO has to be complete by now; later changes to the local
    // would not reach the note.
    n.pitchLfos.push_back (lfo);

    model::ExpressionLfo expr;
    expr.type = 1;
    expr.cycles = 4.0;
    expr.shapePoints = { { 0.0, 0.0 }, { 1.0, 1.0 } };
    n.expressionLfos.push_back (expr);

    n.chopOn = true;
    // Six slices but only three slice times: the two counts differ, so neither can stand in for
    // the other when the note is read back.
    n.chop.slices = 6;
    n.chop.gap = 0.2;
    n.chop.sliceTimes = { 0.0, 0.25, 0.5 };
    n.chop.velocityEnv = { { 0.0, 1.0 }, { 1.0, 0.5 } };
    return n;
}

/** Fills a processor with a sketch that uses every part of the saved state. */
inline void buildRichSketch (GlimmerkeyAudioProcessor& p)
{
    auto& main = p.getMainSequence();
    // Starts are half a beat apart and each note lasts 1.5 beats, so neighbours overlap: key 60
    // covers beats 0 to 1.5 while key 61 starts at 0.5.
    for (int i = 0; i < 6; ++i)
        main.addNote (richNote (60 + i, i * 0.5));
    // Logged with six notes here and with seven for "Chorus", so mixing up the two states would
    // show.
    main.logCurrentAsState ("Verse");
    main.addNote (richNote (72, 4.0));
    main.logCurrentAsState ("Chorus");

    const int lane = main.addCCLane (74, "Bright");
    main.setCCLanePoints (lane, { { 0.0, 0.1 }, { 2.0, 0.9, -0.2, 0.0, 0.2, 0.1 }, { 4.0, 0.4 } });
    // This lane gets no points, which covers an empty lane, and -1 in place of a controller
    // number.
    main.addCCLane (-1, "Bend");

    auto& arrangement = p.arrangement();
    auto& own = arrangement.addPattern ("Bridge", 8.0);
    // 0xff123456 is too big for a signed 32-bit int, so the cast keeps the same bits in the signed
    // field.
    own.colour = (std::int32_t) 0xff123456;
    own.sequence()->addNote (richNote (55, 1.0));
    own.sequence()->addCCLane (1, "Mod");
    // The clip below needs the ids of both patterns, so the reference to "Bridge" is still in use
    // after this second addPattern.
    auto& trigger = arrangement.addPattern ("Hits", 4.0);
    trigger.triggerPattern = true;
    auto& track = arrangement.addTrack ("Lead");
    track.colour = (std::int32_t) 0xff654321;
    track.solo = true;
    // addClip can return null, and then the sketch simply goes without the clip.
    if (auto* clip = arrangement.addClip (track, own.id, 4.0, 8.0))
    {
        clip->loop = 2;
        clip->muted = true;
        clip->hasTake = true;
        // The take names a different pattern from the one the clip was made with, so the two ids
        // cannot be swapped unnoticed.
        clip->takeSourcePattern = trigger.id;
        clip->takeLength = 3.0;
        clip->takeCues.push_back ({ 2, 0.5, 1.25, 64, 1, 110 });
    }
    arrangement.addMarker ({ 16.0, "B", 7, 8 });

    auto& triggers = p.triggers();
    processor::TriggerCue cue;
    cue.note = 48;
    cue.beat = 2.0;
    // The three times agree: beat 2 plus a loop of 4 gives the end at beat 6.
    cue.loopDur = 4.0;
    cue.endBeat = 6.0;
    cue.loopBack = 0.0;
    cue.sync = 3;
    cue.name = "Intro";
    triggers.cues().push_back (cue);
    // The opposite case to the first cue: disabled, answering any key, with its note and times
    // left at their defaults.
    processor::TriggerCue second;
    second.anyKey = true;
    second.enabled = false;
    second.colorIndex = 5;
    second.name = "Any";
    triggers.cues().push_back (second);
    processor::TriggerModRoute route;
    route.source = 5;
    route.controller = 11;
    route.target = 1;
    // The output range crosses zero, so a lost sign would show.
    route.outMin = -2.0;
    route.outMax = 7.0;
    route.curve = { { 0.0, 0.0 }, { 0.3, 0.8, 0.0, 0.0, 0.1, 0.1, true }, { 1.0, 1.0 } };
    triggers.routes().push_back (route);
    // A disabled route with the straight curve and nothing else set, next to the fully set one
    // above.
    processor::TriggerModRoute bare;
    bare.enabled = false;
    bare.curve = processor::TriggerModRoute::straightCurve();
    triggers.routes().push_back (bare);
    // Called after the last push, so what it publishes includes both cues and both routes.
    triggers.publishTriggerState();
    p.processorSettings().triggerEnabled.store (true);
    p.processorSettings().playbackMode.store (1);

    auto& store = p.stateStore();
    store.lists.designs.push_back ({ "Warm", (std::int32_t) 0xffff0000, (std::int32_t) 0xff00ff00, true });
    store.viewState.set (viewkeys::videoPath, juce::String ("/videos/take.mp4"));
    store.viewState.set (viewkeys::videoFps, 25.0);
    store.lists.videoMarkers.push_back ({ 1.5, "cut" });
    // As a signed 32-bit colour, -1 has every bit set, the same as 0xffffffff.
    store.lists.expressionGradients.push_back ({ "Fire", { { 0.0f, -1 }, { 0.5f, (std::int32_t) 0xffff8800 } } });
    store.lists.customNoteSettings[60] = { "Kick", true, (std::int32_t) 0xff0000ff };
    // No note in this sketch uses key 38, so its settings have to survive without one.
    store.lists.customNoteSettings[38] = { "Snare", false, 0 };
    store.viewState.set (viewkeys::viewZoomX, 3.5f);
    store.viewState.set (viewkeys::uiTool, 4);
    store.document.scaleRoot = 7;
    store.document.scaleHighlight = true;
    store.instanceName = "Lead synth";

    p.processorSettings().mpePitchBendRange.store (24);
    p.processorSettings().grooveOn.store (true);
    p.processorSettings().grooveSwing.store (0.25f);
    p.transportState().setTimeSignature (7, 8);
    p.transportState().setPlaybackRange (2.0, 30.0);
    p.parameters().assignParameterMapping (5, 12, "Cutoff", -1);
}
} // namespace glimmerkey::testsupport
