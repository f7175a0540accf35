/*
 * Holds the tooltip wording for the route rows as three parallel tables indexed by route kind.
 * VoiceRoutesTab::build reads one entry of each per row, using the same index as the route names,
 * colours and engine settings. The order LOUD, OPEN, JAW and so on to PUNCH is therefore part of
 * the data: a new or moved kind needs the same change in all three tables, and a table with too
 * few entries would be read past its end.
 */
#pragma once

// What each route kind says of itself: the row tooltip, the switch tooltip and the knob tooltip.
namespace glimmerkey::views::routetexts
{
// Shown on the row's kind dropdown, where build appends a blank line and a sentence about swapping
// the signal. Each entry opens with the kind's name as the dropdown spells it, so a renamed kind
// must be changed here as well.
inline const char* const rowDescriptions[] = {
    "LOUD - how loud you are, after the Input curve. The workhorse: volume, filter cutoff, pressure.",
    "OPEN - how open the sound is. Rises as a vowel opens up or the tone gets edge; a natural filter driver.",
    "JAW - jaw openness (F1): closed 'ee' to open 'ah'. Slow, deliberate shaping.",
    "TONGUE - tongue front/back (F2): back 'oo' to front 'ee'. The vowel axis; good for wavetable or formant sweeps.",
    "NOISE - how much of the sound is air rather than tone: s, sh, f, whispers. Made to drive a noise oscillator's level.",
    "PITCH - your sung pitch as a position in your range, low to high, sent as a CC (the note itself is separate).",
    "GROWL - roughness and rasp in the voice. Distortion amount loves it.",
    "RESO - formant prominence: how focused and resonant the tone is.",
    "BEND - distance from the note's centre, signed: vibrato and scoops as a CC.",
    "CLIP - how hard the input drives toward clipping; a grit detector.",
    "PUNCH - attack strength: spikes on a hard onset, then decays.",
};
// Shown on the row's on/off switch. These go deeper than the row descriptions: what is measured,
// over which range, and what to map it to. The text is fixed per kind and does not follow the
// destination box, so a controller named here, such as CC2 for NOISE, is a suggested mapping and
// not a readout of the current one.
inline const char* const switchTips[] = {
    "Loudness (dB-mapped) drives MPE channel pressure.",
    "Spectral brightness centroid (oo=0, ee=1) - the simple 1-D vowel dial. Use JAW+TONGUE for the true 2-D vowel space; all three are mappable at once.",
    "LPC formant F1 - jaw openness, ABSOLUTE 250-900 Hz (formants don't follow pitch). Map to a bandpass over that range, KEYTRACK OFF. Pairs with TONGUE/F2 for the full vowel space.",
    "LPC formant F2 - tongue front/back, ABSOLUTE 700-2500 Hz (formants don't follow pitch - that's why vowels survive a melody). Map to a bandpass sweeping that range, KEYTRACK OFF. With JAW on F1 (250-900 Hz) the two recreate the vowel space.",
    "Voicelessness - breath, /s/ /sh/ /f/, anything loud but unpitched - drives CC2. Map CC2 to your synth's noise oscillator level; map it INVERTED to osc A/B level for a pitched<->noise crossfade.",
    "Absolute register: where the performance sits between C2 and C6 (transpose applied). Map to anything that should follow how HIGH you are - brightness, width, sample morph.",
    "Period-doubling depth - vocal fry / false-fold growl. The tracker already measures it (it's what octave-error logic fights); map to ring-mod amount, FM depth or drive and SNARL.",
    "Formant prominence: pressed/twangy phonation = sharp resonances (high), breathy/relaxed = wide (low). Map to your formant filter resonance or the inverse-bed's notch gain - vowels get MORE pronounced exactly when you pronounce them more.",
    "How far the voice is bent from the note it is sounding, +/-2 semitones with the middle meaning in tune. Different from PITCH, which is absolute register: PITCH says you are on a low A, BEND says you are pulling it down a semitone. Vibrato, scoops and falls all become modulation without caring what note they happen on.",
    "How hard you are driving the input into the ceiling - leaning into the mic as a performance gesture. Measured as the mean excess above a -3 dB knee rather than a clip count, so it rises smoothly instead of switching on. Our gain is floating point, so driving this parameter does NOT damage the recording: the take stays clean while the control reads hot. Map it to distortion drive or saturation.",
    "Plosive bursts - the release of /p/ /t/ /k/ - as an impulse. Detected by closure, then a broadband transient, then a return to silence: a fricative like /s/ is just as bright and just as unvoiced, and is rejected because it SUSTAINS rather than bursting. Map it to a transient shaper, distortion drive or filter envelope amount and sing \"puh puh puh\" for percussion with no drum programming. Set this route's record rate to Hard attacks or faster.",
};
// Shown on the SMOOTH knob in the selected route's detail. Ten entries describe a lag; the last
// describes a decay time, because for PUNCH the same 0 to 100 % knob and the same routeSmooth
// setting set how long the impulse rings.
inline const char* const knobTips[] = {
    "Lag on the Pressure output: low = tight dynamics, high = steady macro control.",
    "Lag on the Mouth/Slide output: low = fast vowel articulation, high = smooth sweeps.",
    "Lag on the Jaw output. Keep LOW - consonant identity lives in fast formant movement.",
    "Lag on the Tongue output. Keep LOW - consonant identity lives in fast formant movement.",
    "Lag on the Noise output: low = crisp consonant bursts, high = washy swells.",
    "Lag on the Pitch route output.",
    "Lag on the Growl route output.",
    "Lag on the Reso output.",
    "Lag on the Bend output.",
    "Lag on the Clip output.",
    "How long each punch rings, 20 ms to 400 ms. An impulse has no meaningful lag-smoothing, so this slot is a decay rather than a Smooth: short is a click, long is a swell.",
};
} // namespace glimmerkey::views::routetexts
