#pragma once

#include "files/midi/MidiFileTracks.h"
#include "model/CurvePoints.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <utility>
#include <vector>

namespace glimmerkey::dialogs
{
/** One chop rhythm: a loop of (start, end) events in beats, repeated along a chopped note. */
struct ChopRhythm
{
    double length = 4.0;
    std::vector<std::pair<double, double>> events;
};

/** A rhythm of the dialog's list with the name it shows. */
struct NamedChopRhythm
{
    std::string name;
    ChopRhythm rhythm;
};

/** What a rhythm file may hold: larger files, more notes or longer loops are refused, so a
    hostile file cannot exhaust memory or stall the dialog. */
struct ChopRhythmLimits
{
    static constexpr juce::int64 maxFileBytes = 256 * 1024;
    static constexpr int maxEvents = 4096;
    static constexpr double maxLengthBeats = 1024.0;
    static constexpr int maxUserFiles = 500;
    /** Most bytes of rhythm files one folder scan reads (on the message thread, when the dialog
        opens or Scan is pressed): real rhythms are a few hundred bytes; a folder of files at the
        size cap stops here instead of stalling the window. */
    static constexpr juce::int64 maxFolderBytes = 4 * 1024 * 1024;
    /** Most slices one chop lays out of a rhythm. */
    static constexpr int maxSlices = 500;
};

/** The nine rhythms every list starts with, in list order. */
std::vector<NamedChopRhythm> builtInChopRhythms();

/** The rhythm a read MIDI file holds (its times in seconds, as the checked MIDI loader gives
    them): each note (paired by note number over all tracks) becomes one event, the loop a whole
    number of 4-beat bars. Notes never closed are dropped; more than ChopRhythmLimits::maxEvents
    notes, or a loop longer than maxLengthBeats, give no events. */
ChopRhythm rhythmFromMidiFile (const files::MidiFileTracks& file);

/** Reads a rhythm file's bytes through the checked MIDI loader (files::MidiFileLoader: its
    structure checked, its tempo map linear in the events); an unreadable file gives an empty
    rhythm. */
ChopRhythm readChopRhythmBytes (const juce::MemoryBlock& bytes);

/** Reads a rhythm file (capped in size first); an unreadable file gives an empty rhythm. */
ChopRhythm readChopRhythmFile (const juce::File& file);

/** The user rhythms of a folder: its *.mid and *.midi files (not its subfolders), sorted by path
    without regard to case, at most ChopRhythmLimits::maxUserFiles of them and at most
    maxFolderBytes read; files that hold no event are left out. */
std::vector<NamedChopRhythm> loadChopRhythmFolder (const juce::File& folder);

/** Writes the events as a rhythm file: sorted, starts closer than 1e-4 merged (the longer end
    kept), overlaps cut at the next start, events shorter than 0.001 beat left out; one track at
    960 ticks per quarter note with a 120 BPM tempo, note 60 velocity 100 on channel 1. The file
    is written beside the target and then moved over it, so an existing rhythm is only replaced
    by a complete file. False when nothing was left to write or the file could not be written. */
bool writeRhythmMidiFile (const juce::File& target, std::vector<std::pair<double, double>> events);

/** The boundaries of `slices` slices (n + 1 fractions from 0 to 1) spaced by the speed curve:
    denser where the speed is higher (sampled 256 times, each sample held to 0.05..4). Empty
    below 2 slices. */
std::vector<double> chopSliceCuts (int slices, const std::vector<model::PitchPoint>& speedCurve);

/** The rhythm laid over a note as (start, end) fractions: the loop repeated `rate` times over a
    flat speed curve (the curve sampled 256 times, each sample held to 0.01..4), events past the
    note's end cut there, slices shorter than 0.001 dropped, at most ChopRhythmLimits::maxSlices
    events visited (a pass that began is finished). */
std::vector<std::pair<double, double>> chopRhythmSlices (const ChopRhythm& rhythm, const std::vector<model::PitchPoint>& speedCurve,
                                                         double rate);

/** The slice boundaries of rhythm slices: 0, each slice's start and end, then 1 when the last end
    is below 1; empty without slices. */
std::vector<double> rhythmSliceCuts (const std::vector<std::pair<double, double>>& slices);

/** The slice count a division chip gives a note: its beat length (1/4 = 1 beat, 1/8, 1/16, 1/32)
    times the feel (0 plain, 1 triplet x 2/3, 2 dotted x 1.5), the note's beats divided by that and
    rounded (halves away from zero). */
int chopDivisionSlices (double noteBeats, int chip, int feel);
} // namespace glimmerkey::dialogs
