/*
 * Builds the session in dependency order: clock, restored state, plug-in, transport and player,
 * running blocks, window, then the command input. Lines from the input go through answer(), which
 * changes the transport, writes files or reports. Closing the window, "quit" and the end of the
 * input all meet in finish(), which saves and stops the clock but deletes nothing. The destructor
 * takes the parts down later, with the sources of callbacks first.
 */
#include "HostSession.h"

#include "HostCommands.h"
#include "PluginLoading.h"
#include "processor/standalone/SilentClockDevice.h"

#include <cstdio>
#include <unistd.h>

namespace glimmerkey::testhost
{
namespace
{
/** States larger than this are no state the host wrote. */
constexpr juce::int64 largestState = 256 << 20;

// Flushed at once because output to a pipe is buffered: a program waiting for its answer would
// otherwise not see it.
void print (const juce::String& line)
{
    std::fputs ((line + "\n").toRawUTF8(), stdout);
    std::fflush (stdout);
}

juce::String listed (const juce::Array<double>& values)
{
    juce::StringArray texts;
    for (auto v : values)
        texts.add (juce::String (v));
    return texts.joinIntoString (", ");
}

juce::String listed (const juce::Array<int>& values)
{
    juce::StringArray texts;
    for (auto v : values)
        texts.add (juce::String (v));
    return texts.joinIntoString (", ");
}
} // namespace

HostSession::HostSession (const HostOptions& options, std::function<void()> onFinished)
    : saveOnClose (options.saveOnClose), finished (std::move (onFinished))
{
    formats.addDefaultFormats();
    // A start can fail after the clock is already running, for instance when the plug-in has no
    // editor, so the clock is stopped here. The reason stays in the error text for startError().
    if (! start (options))
        stopClock();
}

HostSession::~HostSession()
{
    // The timer and the input go first so that neither calls into a session being taken apart. The
    // clock stops next, because its callback uses the player, the transport, the log and the
    // plug-in.
    stopTimer();
    input.reset();
    stopClock();
    // The editor goes before its plug-in.
    window.reset();
    plugin.reset();
}

bool HostSession::start (const HostOptions& options)
{
    processor::SilentClockDeviceType clockType;
    clock.reset (clockType.createDevice (processor::SilentClockDeviceType::deviceName, {}));
    if (clock == nullptr)
    {
        error = "no silent clock";
        return false;
    }
    // The rate and block size are checked before the plug-in is loaded, so a wrong option is
    // answered with the values that would work.
    if (! clock->getAvailableSampleRates().contains (options.sampleRate))
    {
        error = "the rate must be one of " + listed (clock->getAvailableSampleRates()) + " Hz";
        return false;
    }
    if (! clock->getAvailableBufferSizes().contains (options.blockSize))
    {
        error = "the block size must be one of " + listed (clock->getAvailableBufferSizes()) + " samples";
        return false;
    }

    juce::MemoryBlock state;
    // A default File means that no state was asked for. The size is tested before loading, which
    // keeps a huge file out of memory and the size within an int for setStateInformation: the
    // limit is 268435456 bytes.
    if (options.restore != juce::File()
        && (! options.restore.existsAsFile() || options.restore.getSize() > largestState || ! options.restore.loadFileAsData (state)))
    {
        error = "cannot read the state " + options.restore.getFullPathName();
        return false;
    }
    plugin = loadPlugin (formats, options.bundle, options.sampleRate, options.blockSize, error);
    if (plugin == nullptr)
        return false;
    // Given before the clock starts and the editor is made, so the first block and the window
    // already have the restored state.
    if (options.restore != juce::File())
        plugin->setStateInformation (state.getData(), (int) state.getSize());

    // The player keeps references to the plug-in, the transport and the log, so they must exist
    // before it and outlast the running clock.
    transport = std::make_unique<HostTransport> (options.tempo, options.numerator, options.denominator, options.playing);
    player = std::make_unique<BlockPlayer> (*plugin, *transport, log);
    // Bits 0 and 1 ask for two output channels; the empty set passed to open asks for no inputs.
    juce::BigInteger stereo;
    stereo.setRange (0, 2, true);
    if (const auto problem = clock->open ({}, stereo, options.sampleRate, options.blockSize); problem.isNotEmpty())
    {
        error = "the silent clock would not open: " + problem;
        return false;
    }
    clock->start (player.get());

    auto* editor = plugin->createEditorIfNeeded();
    if (editor == nullptr)
    {
        error = "the plug-in has no editor";
        return false;
    }
    window = std::make_unique<HostWindow> ("Test host - " + plugin->getName(), editor, [this] { finish(); });
    // The end of the commands is the end of whoever sent them (a test that stopped or died): the
    // host closes as its window would, instead of idling on with nobody to close it.
    input = std::make_unique<LineInput> (
        STDIN_FILENO, [this] (const juce::String& line) { print (answer (line)); }, [alive = juce::WeakReference<HostSession> (this)] {
            // Empty once the session is deleted, so an end of input that arrives late does
            // nothing.
            if (auto* session = alive.get())
                session->finish();
        });
    startTimer (100);
    return true;
}

void HostSession::stopClock()
{
    // Runs after a failed start, from finish() and again from the destructor, so it has to bear
    // repeated calls and a clock that was never created.
    if (clock != nullptr)
    {
        clock->stop();
        clock->close();
    }
}

void HostSession::timerCallback()
{
    log.collect();
}

bool HostSession::saveState (const juce::File& file, juce::String& problem)
{
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    // The parent folder is made when missing; createDirectory also succeeds when it is already
    // there.
    if (file.getParentDirectory().createDirectory().failed() || ! file.replaceWithData (state.getData(), state.getSize()))
    {
        problem = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}

void HostSession::finish()
{
    // Set before any work, so a window closed after "quit" neither saves a second time nor calls
    // the callback again.
    if (finishing)
        return;
    finishing = true;
    juce::String problem;
    // A failed save is reported but does not hold up the closing. It comes before stopClock, whose
    // stop leads to the plug-in's releaseResources.
    if (plugin != nullptr && ! saveState (saveOnClose, problem))
        std::fprintf (stderr, "gk_test_host: %s\n", problem.toRawUTF8());
    stopClock();
    if (finished)
        finished();
}

juce::String HostSession::status()
{
    // Blocks go on running while these figures are read one after another, so the beat and the
    // block count can be a block apart.
    const auto now = transport->reading();
    const auto counts = log.counts();
    return "ok playing=" + juce::String (now.playing ? 1 : 0) + " tempo=" + juce::String (now.bpm) + " timesig="
         + juce::String (now.numerator) + "/" + juce::String (now.denominator) + " beat=" + juce::String (now.beat, 6)
         + " blocks=" + juce::String (player->blocksRun()) + " events=" + juce::String (counts.events)
         + " notes-on=" + juce::String (counts.notesOn) + " notes-off=" + juce::String (counts.notesOff)
         + " dropped=" + juce::String (counts.dropped);
}

juce::String HostSession::answer (const juce::String& line)
{
    juce::String problem;
    const auto command = parseCommand (line, problem);
    if (! command)
        return "error " + problem;
    // Tested after parsing, so a malformed line still gets its own error while the host closes.
    if (finishing)
        return "error the host is closing";
    // Used by "save" and "midi" only; paths are taken from the working folder, as on the command
    // line.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (command->path);
    switch (command->kind)
    {
        case Command::Kind::tempo:
            transport->setTempo (command->number);
            return "ok tempo " + juce::String (command->number);
        case Command::Kind::timeSignature:
            transport->setTimeSignature (command->numerator, command->denominator);
            return "ok timesig " + juce::String (command->numerator) + "/" + juce::String (command->denominator);
        case Command::Kind::play:
            transport->setPlaying (true);
            return "ok playing";
        case Command::Kind::stop:
            transport->setPlaying (false);
            return "ok stopped";
        case Command::Kind::locate:
            // The jump waits for the next block, so a "status" sent straight afterwards may still
            // show the old beat.
            transport->locate (command->number);
            return "ok locate " + juce::String (command->number);
        case Command::Kind::save:
            if (! saveState (file, problem))
                return "error " + problem;
            return "ok saved " + file.getFullPathName();
        case Command::Kind::midi:
            if (! log.writeMidiFile (file, problem))
                return "error " + problem;
            return "ok midi " + juce::String ((juce::int64) log.events().size()) + " events to " + file.getFullPathName();
        case Command::Kind::status:
            return status();
        case Command::Kind::quit:
            // The state is saved by the time the answer comes; the window goes once the loop ends.
            finish();
            return "ok quit";
    }
    return "error unknown command";
}
} // namespace glimmerkey::testhost
