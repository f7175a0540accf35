/*
 * Turns timer ticks into time-stamped copies of the sketch. A tick passes through the interval, a
 * check for a save under way, and a check for changed notes before it picks a folder and base name
 * and hands the write to the file commands. Pruning and the toast wait for that write's completion
 * callback, so a failed write never costs an older autosave.
 */
#include "files/sketch/SketchAutosave.h"

#include "files/sketch/FileCommandHost.h"
#include "files/sketch/SketchFileCommands.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "platform/Clock.h"
#include "platform/TimeSource.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacingSketch.h"

#include <algorithm>
#include <memory>

namespace glimmerkey::files
{
namespace
{
const juce::String autosaveMarker ("-autosave-");

// Accepts text that starts with eight digits, a dash and six digits, such as "20240131-093000";
// anything after those 15 characters is ignored.
bool isTimestampTail (const juce::String& tail)
{
    if (tail.length() < 15 || tail[8] != '-')
        return false;
    for (int i = 0; i < 15; ++i)
        if (i != 8 && ! juce::CharacterFunctions::isDigit (tail[i]))
            return false;
    return true;
}
} // namespace

SketchAutosave::SketchAutosave (SketchFileCommands& c, processor::WindowFacingSketch& p, prefs::Preferences& prefs,
                                platform::TimeSource& t, FileCommandHost& h, juce::String tag)
    : commands (c), sketch (p), preferences (prefs), clock (t), host (h), editorTag (std::move (tag))
{
}

juce::String SketchAutosave::makeEditorTag()
{
    return juce::String::toHexString (juce::Random::getSystemRandom().nextInt (65536));
}

juce::String SketchAutosave::stripAutosaveSuffix (const juce::String& base)
{
    // A marker at position 0 ends the loop at once, since cutting there would leave an empty name.
    // "Song-autosave-20240131-093000" has it at 4 and becomes "Song"; a marker without a timestamp
    // behind it is passed over.
    int n = base.indexOf (autosaveMarker);
    while (n > 0)
    {
        if (isTimestampTail (base.substring (n + autosaveMarker.length())))
            return base.substring (0, n);
        n = base.indexOf (n + 1, autosaveMarker);
    }
    return base;
}

void SketchAutosave::pruneAutosaves (const juce::File& folder, const juce::String& base, int keep)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, base + autosaveMarker + "*.gk");
    // Oldest first; the name breaks ties, so two saves within one second of file-system time
    // still go in the order they were written.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        const auto ta = a.getLastModificationTime(), tb = b.getLastModificationTime();
        return ta != tb ? ta < tb : a.getFileName() < b.getFileName();
    });
    // At least one file is kept even for a `keep` of 0 or less. With 12 files and a `keep` of 10,
    // the two oldest go; with fewer files than `keep` the bound is negative and nothing is
    // deleted.
    for (int i = 0; i < files.size() - juce::jmax (1, keep); ++i)
        files.getReference (i).deleteFile(); // a file that cannot go stays; the others are handled
}

bool SketchAutosave::sketchHasNotes() const
{
    if (sketch.getMainSequence().noteCount() > 0)
        return true;
    // Notes may sit only in arrangement patterns, so an empty main sequence alone does not rule
    // out an autosave.
    for (const auto& pattern : sketch.arrangement().patterns())
        if (pattern != nullptr && pattern->sequence() != nullptr && pattern->sequence()->noteCount() > 0)
            return true;
    return false;
}

juce::File SketchAutosave::chooseFolder (const juce::String& boundPath) const
{
    // A bound path whose file no longer exists falls through to the general autosaves folder.
    if (preferences.autosaveNextToSketch && juce::File::isAbsolutePath (boundPath))
        if (const juce::File bound (boundPath); bound.existsAsFile())
            return bound.getParentDirectory();
    return preferences.autosavesFolder();
}

juce::String SketchAutosave::makeBase (const juce::String& boundPath) const
{
    if (juce::File::isAbsolutePath (boundPath))
        return juce::File (boundPath).getFileNameWithoutExtension();

    const auto name = sketch.instanceName();
    // The tag separates unbound sketches of the same name in different editors, which would
    // otherwise share one set of files to prune.
    return (name.isEmpty() ? juce::String ("Untitled") : name) + "-" + editorTag;
}

void SketchAutosave::tick()
{
    if (! preferences.autosaveEnabled)
        return;

    const auto now = clock.nowMs();
    if (! armed)
    {
        armed = true;
        lastCheckMs = now;
        return;
    }
    const auto intervalMs = (std::uint32_t) juce::jlimit (1, 60, preferences.autosaveIntervalMin) * 60000u;
    if (platform::Clock::elapsedMs (lastCheckMs, now) < intervalMs)
        return;
    // Restarted before the checks below, so a skipped or failed attempt waits a full interval
    // instead of retrying at each tick.
    lastCheckMs = now;

    // A save under way holds the sketch's pending revision: the autosave waits for the next check.
    if (commands.isSaving())
        return;
    const auto version = sketch.getMainSequence().version();
    if (version == commands.autosaveBaselineVersion() || ! sketchHasNotes())
        return;

    const auto boundPath = commands.boundSketchPath();
    const auto folder = chooseFolder (boundPath);
    if (! folder.createDirectory().wasOk() || ! folder.isDirectory())
        return;

    // A sketch opened from an autosave goes back to its original base name, so suffixes don't pile
    // up and its new files are pruned together with the earlier ones.
    const auto base = juce::File::createLegalFileName (stripAutosaveSuffix (makeBase (boundPath)));
    const auto wallClock = juce::Time::getCurrentTime();
    const auto file = folder.getChildFile (base + autosaveMarker + wallClock.formatted ("%Y%m%d-%H%M%S") + ".gk");
    const int keep = juce::jlimit (1, 100, preferences.autosaveKeep);
    commands.autosaveSketchFile (file, [this, kept = std::weak_ptr<bool> (alive), file, folder, base, keep, wallClock] (bool written) {
        if (! written || kept.expired())
            return;
        // The save moved the baseline to the notes it wrote; edits made meanwhile wait for the next.
        lastWritten = file;
        pruneAutosaves (folder, base, keep);
        host.showToast ("Autosaved " + wallClock.formatted ("%H:%M"), 2000);
    });
}
} // namespace glimmerkey::files
