/*
 * Has a Python script read a MIDI file with two independent readers in a child process, then turns
 * the printed text into events for the tests. The script's output holds both listings with a line
 * of `==` between them; they are compared as text, and only the first is parsed. The two filters
 * copy the matching events out in the order they were read.
 */
#include "MidiReadBack.h"

#include <sstream>

namespace glimmerkey::test
{
namespace
{
juce::File script()
{
    return juce::File (GK_TEST_DATA_DIR).getParentDirectory().getParentDirectory().getChildFile ("scripts/midi-readback.py");
}

bool run (const juce::StringArray& args, juce::String& output)
{
    juce::ChildProcess process;
    if (! process.start (args, juce::ChildProcess::wantStdOut))
        return false;
    // Reading to the end comes before the wait, as a child blocked on a full pipe would never
    // finish.
    output = process.readAllProcessOutput();
    return process.waitForProcessToFinish (20000) && process.getExitCode() == 0;
}

std::vector<ReadEvent> parse (const juce::String& text)
{
    std::vector<ReadEvent> events;
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        if (line.trim().isEmpty())
            continue;
        std::istringstream in (line.toStdString());
        ReadEvent e;
        std::string channel;
        in >> e.track >> e.tick >> channel >> e.kind >> e.a;
        // The last field takes the rest of the line, so it may hold spaces; with nothing left it
        // stays empty.
        std::getline (in >> std::ws, e.b);
        e.channel = channel == "-" ? 0 : std::stoi (channel);
        events.push_back (e);
    }
    return events;
}
} // namespace

MidiReadBack MidiReadBack::of (const juce::File& midiFile)
{
    MidiReadBack result;
    juce::String both;
    if (! run ({ "/usr/bin/python3", script().getFullPathName(), "--both", midiFile.getFullPathName() }, both))
    {
        result.differences = "a reader failed:\n" + both;
        return result;
    }
    result.available = true;
    // Without the separator the first part is the whole text and the second is empty, so the two
    // disagree unless the text is blank.
    const auto mido = both.upToFirstOccurrenceOf ("\n==\n", false, false).trim();
    const auto midicsv = both.fromFirstOccurrenceOf ("\n==\n", false, false).trim();
    result.agree = mido == midicsv;
    if (! result.agree)
        result.differences = "mido:\n" + mido + "\nmidicsv:\n" + midicsv;
    result.events = parse (mido);
    return result;
}

std::vector<ReadEvent> MidiReadBack::channelEvents (int channel) const
{
    std::vector<ReadEvent> out;
    for (const auto& e : events)
        if (e.channel == channel)
            out.push_back (e);
    return out;
}

std::vector<ReadEvent> MidiReadBack::ofKind (const std::string& kind) const
{
    std::vector<ReadEvent> out;
    for (const auto& e : events)
        if (e.kind == kind)
            out.push_back (e);
    return out;
}
} // namespace glimmerkey::test
