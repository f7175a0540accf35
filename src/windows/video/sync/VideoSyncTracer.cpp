/*
 * Records sync ticks in a ring of fixed size and exports them as CSV. Turning the tracer on sizes
 * and rewinds the ring, `push` hands out the next slot for the caller to fill, and `exportCsv`
 * copies the ring in time order, reserves a file name and leaves the writing to a background job.
 * The job works on its own copy, so recording can go on meanwhile. The column names and the row
 * writer are two separate lists that have to stay in step.
 */
#include "windows/video/sync/VideoSyncTracer.h"

#include "platform/AppFolders.h"
#include "platform/CheckedFileOutput.h"
#include "windows/video/media/VideoJobs.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace glimmerkey::windows
{
namespace
{
void fixed (juce::String& line, double value, int decimals)
{
    // Infinities are written as NaN too, so a column holds either a number or that one word.
    if (! std::isfinite (value))
    {
        line << "NaN";
        return;
    }
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    line << text;
}

void general (juce::String& line, double value)
{
    if (! std::isfinite (value))
    {
        line << "NaN";
        return;
    }
    char text[64];
    // Counts held as doubles come out without decimals: 1500.0 gives "1500".
    std::snprintf (text, sizeof (text), "%g", value);
    line << text;
}

// Writes the fields in the order of the names in columnLine; a field added, moved or removed here
// needs the same change there, or the later columns shift under wrong names.
juce::String rowOf (const VideoSyncTraceRecord& r)
{
    juce::String line;
    line.preallocateBytes (512);
    auto comma = [&] { line << ","; };
    auto integer = [&] (juce::int64 v) {
        line << juce::String (v);
        comma();
    };
    auto flag = [&] (bool v) {
        line << (v ? "1" : "0");
        comma();
    };
    auto fix = [&] (double v, int decimals) {
        fixed (line, v, decimals);
        comma();
    };
    fix (r.tickEntry, 6);
    fix (r.beatRead, 6);
    fix (r.syncCall, 6);
    integer (r.state);
    integer (r.origin);
    integer (r.clock);
    fix (r.beat, 6);
    fix (r.bpm, 3);
    flag (r.playing);
    fix (r.target, 6);
    fix (r.enginePos, 6);
    flag (r.enginePlaying);
    flag (r.paused);
    flag (r.ended);
    flag (r.seeking);
    integer (r.readyState);
    fix (r.drift, 6);
    fix (r.driftTol, 6);
    fix (r.discResidual, 6);
    fix (r.discTol, 6);
    flag (r.discontinuity);
    fix (r.cooldownLeft, 4);
    integer (r.reason);
    integer (r.edge);
    flag (r.cmdSeek);
    fix (r.seekTo, 6);
    integer (r.hrSeek);
    flag (r.cmdPlay);
    integer (r.hrPlay);
    flag (r.cmdPause);
    integer (r.hrPause);
    fix (r.queryCostMs, 3);
    // Fills the ev_ columns, so the order of the counts must be that of their names.
    for (auto count : r.events)
        integer (count);
    fix (r.statAge, 3);
    integer (r.statResult);
    integer (r.statVariantType);
    general (line, r.framesRendered);
    comma();
    general (line, r.framesDropped);
    comma();
    fix (r.jitter, 6);
    // The last column goes through `fixed` directly, as `fix` would add a trailing comma.
    fixed (line, r.frameDelay, 6);
    return line;
}
} // namespace

// Turning on starts an empty trace; turning off keeps the records, so they can still be exported.
void VideoSyncTracer::setEnabled (bool on)
{
    if (on)
    {
        // The ring is allocated on the first use and then kept, so `push` never has to allocate.
        if (ring.empty())
            ring.resize ((size_t) capacity);
        writeIndex = 0;
        count = 0;
        seeksByReason.fill (0);
        lastStatsTime = -1.0;
    }
    enabled = on;
}

// Needs a ring sized by setEnabled (true) beforehand, as an empty one has no slot to return. The
// reference is for filling in at once: after `capacity` more pushes the same slot is used again.
VideoSyncTraceRecord& VideoSyncTracer::push() noexcept
{
    auto& record = ring[(size_t) writeIndex];
    // Once the ring has wrapped, the slot holds an old record whose values would show through in
    // fields the caller leaves alone.
    record = VideoSyncTraceRecord();
    writeIndex = (writeIndex + 1) % capacity;
    count = std::min (count + 1, capacity);
    return record;
}

std::vector<VideoSyncTraceRecord> VideoSyncTracer::ordered() const
{
    std::vector<VideoSyncTraceRecord> records;
    records.reserve ((size_t) count);
    // In a full ring the next slot to write is the oldest. With a capacity of 4 and 6 pushes,
    // writeIndex is 2 and the order is 2, 3, 0, 1; before the ring is full, the oldest is at 0.
    const int first = count == capacity ? writeIndex : 0;
    for (int i = 0; i < count; ++i)
        records.push_back (ring[(size_t) ((first + i) % capacity)]);
    return records;
}

juce::File VideoSyncTracer::traceFolder()
{
    return platform::AppFolders::userData();
}

juce::File VideoSyncTracer::createTraceFile (const juce::File& folder, juce::Time now)
{
    folder.createDirectory();
    const auto stem = "video_sync_trace_" + now.formatted ("%Y%m%d_%H%M%S");
    // The first try has no number, the next ones end in _2, _3 and so on.
    for (int n = 1;; ++n)
    {
        const auto file = folder.getChildFile (stem + (n == 1 ? juce::String() : "_" + juce::String (n)) + ".csv");
        // Created here, on the message thread: the next export in the same second sees it.
        if (! file.exists() && file.create().wasOk())
            return file;
        // Ends the search when creating keeps failing, as in a folder that cannot be written to;
        // the file returned then was not created here.
        if (n > 10000)
            return file;
    }
}

const char* VideoSyncTracer::columnLine() noexcept
{
    return "tick_entry,beat_read,sync_call,state,origin,clock,beat,bpm,playing,target,engine_pos,engine_playing,paused,ended,"
           "seeking,ready_state,drift,drift_tol,disc_residual,disc_tol,discontinuity,cooldown_left,reason,edge,cmd_seek,seek_to,"
           "hr_seek,cmd_play,hr_play,cmd_pause,hr_pause,query_cost_ms,ev_metadata,ev_canplay,ev_playing,ev_waiting,ev_seeking,"
           "ev_seeked,ev_error,ev_ratechange,ev_stalled,ev_ended,stat_age,stat_hr,stat_vt,frames_rendered,frames_dropped,jitter,"
           "frame_delay";
}

void VideoSyncTracer::writeCsv (juce::OutputStream& out, const std::vector<VideoSyncTraceRecord>& records,
                                const juce::StringArray& reportLines)
{
    // Plain UTF-8 with no byte order mark, and "\n" is kept as it is on each platform.
    auto write = [&] (const juce::String& text) { out.writeText (text + "\n", false, false, nullptr); };
    for (const auto& line : reportLines)
        write ("# " + line);
    write ("# state: 0 step, 1 not_loaded, 2 failed, 3 not_ready, 4 hold, 5 external_seek | origin: 0 policy, 1 fit");
    write ("# reason: 0 none, 1 start, 2 scrub, 3 discontinuity, 4 drift, 5 boundary | edge: 0 inside, 1 before_start, 2 past_end");
    write ("# clock: 0 roll/local, 1 playlist, 2 daw cursor, 3 roll marker, 4 other | hr: 2147483647 = not issued | stat NaN = unsupported");
    write ("# ev_*: cumulative video engine event counts (16-bit, wraps); overlapping seeks cannot be matched to one request");
    write (columnLine());
    for (const auto& record : records)
        write (rowOf (record));
}

juce::File VideoSyncTracer::exportCsv (const juce::StringArray& reportLines) const
{
    // Copied on the calling thread before the job starts. The shared pointer lets the
    // std::function be copied without copying the records.
    auto records = std::make_shared<std::vector<VideoSyncTraceRecord>> (ordered());
    const auto file = createTraceFile (traceFolder(), juce::Time::getCurrentTime());
    launchVideoJob ([records, reportLines, file] {
        // A trace the disk had no room for is removed rather than left cut short.
        platform::CheckedFileOutput out (file);
        if (! out.openedOk())
            return;
        writeCsv (out, *records, reportLines);
        if (! out.finish())
            file.deleteFile();
    });
    // Returned without waiting for the job: the file may still be empty or growing, and it is
    // deleted again if writing fails.
    return file;
}
} // namespace glimmerkey::windows
