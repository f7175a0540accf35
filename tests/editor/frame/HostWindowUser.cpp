/*
 * Runs a plug-in host as a child process with the built VST3 bundle and drives it through its
 * window and a line protocol. startHost launches it, waits for its window, sizes it and answers
 * the opening cards; after that each command sends one line and takes the next answer line. Bytes
 * read beyond an answer stay in pendingOutput, so commands must follow one another, between
 * startHost and closeHost. Saved host states are unwrapped in steps: file, plug-in bytes, then XML
 * or notes. Most failures come back as a false, empty or null result, several with the reason in
 * why.
 */
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/bench/EditorBench.h"
#include "platform/CheckedNumbers.h"
#include "processor/state/SavedStateParser.h"
#include "processor/Vst3HostState.h"

#include "editor/frame/HostWindowUser.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace glimmerkey::test::appwindow
{
// An empty GK_TEST_VST3_BUNDLE counts as unset. Otherwise the three parent steps from
// X.vst3/Contents/x86_64-linux/X.so give x86_64-linux, Contents and then X.vst3.
juce::File builtVst3Bundle()
{
    // A run may give the journeys another build's bundle: the Release one a user installs.
    if (const char* other = std::getenv ("GK_TEST_VST3_BUNDLE"); other != nullptr && *other != '\0')
        return juce::File (juce::String::fromUTF8 (other));
    // The binary lies in <bundle>.vst3/Contents/x86_64-linux/.
    return juce::File (GK_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

namespace
{
Window hostWindowOn (Display* display)
{
    return windowTitled (display, DefaultRootWindow (display), hostTitle);
}

/** Whether a window inside `parent` (at any depth) is shown at that size: the plug-in's own
    window, which the host's window embeds, has taken the size the host gave it. */
bool showsChildOfSize (Display* display, Window parent, int width, int height, int depth = 0)
{
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parent, &root, &up, &children, &count) == 0)
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && ! found; ++i)
    {
        XWindowAttributes a {};
        // A window can be destroyed between the query and this call, so a failed lookup is passed
        // by. Skipping an unviewable window skips its whole subtree, as nothing inside it can be
        // on screen either.
        if (XGetWindowAttributes (display, children[i], &a) == 0 || a.map_state != IsViewable)
            continue;
        // Direct children of the starting window (depth 0) are searched but never count
        // themselves: a match needs a window at least two levels down.
        found = (depth > 0 && a.width == width && a.height == height) || showsChildOfSize (display, children[i], width, height, depth + 1);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

std::int64_t wholeNumber (const juce::String& text)
{
    return (std::int64_t) platform::CheckedNumbers::doubleValue (text);
}
} // namespace

// Takes only a status answer: "ok playing=1 tempo=120 timesig=3/4" gives playing, tempo 120 and 3
// over 4, while "ok saved" gives nullopt. Only the first two words are checked; a missing key is
// read as empty text, not refused.
std::optional<HostStatus> parseHostStatus (const std::string& answer)
{
    const auto words = juce::StringArray::fromTokens (juce::String (answer), " ", "");
    if (words.size() < 2 || words[0] != "ok" || ! words[1].startsWith ("playing="))
        return std::nullopt;
    std::map<juce::String, juce::String> values;
    // The leading "ok" has no equals sign and lands as a key with an empty value, which nobody
    // reads. A repeated key keeps its last value.
    for (const auto& word : words)
        values[word.upToFirstOccurrenceOf ("=", false, false)] = word.fromFirstOccurrenceOf ("=", false, false);
    HostStatus s;
    s.playing = values["playing"] == "1";
    s.tempo = platform::CheckedNumbers::doubleValue (values["tempo"]);
    s.beat = platform::CheckedNumbers::doubleValue (values["beat"]);
    s.numerator = (int) wholeNumber (values["timesig"].upToFirstOccurrenceOf ("/", false, false));
    s.denominator = (int) wholeNumber (values["timesig"].fromFirstOccurrenceOf ("/", false, false));
    s.blocks = wholeNumber (values["blocks"]);
    s.events = wholeNumber (values["events"]);
    s.notesOn = wholeNumber (values["notes-on"]);
    s.notesOff = wholeNumber (values["notes-off"]);
    s.dropped = wholeNumber (values["dropped"]);
    return s;
}

// An empty block means failure, and only then is why written; callers test for emptiness before
// they parse.
juce::MemoryBlock pluginStateIn (const juce::File& hostState, std::string& why)
{
    juce::MemoryBlock hostBytes;
    if (! hostState.loadFileAsData (hostBytes) || hostBytes.isEmpty())
    {
        why = "no state in " + hostState.getFullPathName().toStdString();
        return {};
    }
    auto pluginBytes = pluginStateInVst3HostState (hostBytes);
    if (pluginBytes.isEmpty())
        why = "the host's state holds no plug-in state";
    return pluginBytes;
}

std::unique_ptr<juce::XmlElement> pluginStateXmlIn (const juce::File& hostState, std::string& why)
{
    const auto state = pluginStateIn (hostState, why);
    if (state.isEmpty())
        return nullptr;
    auto xml = processor::state::parseStateDocument (state.getData(), (int) state.getSize());
    if (xml == nullptr)
        why = "the plug-in's state is no document";
    return xml;
}

std::shared_ptr<model::NoteSequence::NoteList> mainNotesIn (const juce::File& hostState, std::string& why)
{
    const auto state = pluginStateIn (hostState, why);
    return state.isEmpty() ? nullptr : mainNotesOf (state, why);
}

void HostWindowUser::SetUp()
{
    DesktopUser::SetUp();
    // A skip in the base class's SetUp only returns from that function, so it has to be checked
    // here before the display is used.
    if (IsSkipped())
        return;
    scale = appScalePercent (display);
    twin = std::make_unique<HeadlessTwin> (scale, windowWidth, windowHeight, false);
}

void HostWindowUser::TearDown()
{
    // GoogleTest calls TearDown after a skip too; resetting the pointers that were never filled
    // then does nothing. The base class goes last, in the reverse order of SetUp.
    host.reset();
    twin.reset();
    DesktopUser::TearDown();
}

Window HostWindowUser::window()
{
    return hostWindowOn (display);
}

bool HostWindowUser::startHost (std::string& why, const std::vector<std::string>& options)
{
    std::vector<std::string> arguments { GK_TEST_HOST_BINARY, builtVst3Bundle().getFullPathName().toStdString(), "--save-on-close",
                                         closedState().getFullPathName().toStdString() };
    arguments.insert (arguments.end(), options.begin(), options.end());
    const bool restored = std::find (options.begin(), options.end(), "--restore") != options.end();
    // The old host is let go before the new one is made; a plain assignment would start the second
    // process while the first was still held.
    host.reset();
    // Leftover output of an earlier host would otherwise be taken for the new one's first answer.
    pendingOutput.clear();
    host = std::make_unique<AppProcess> (home.get().getFullPathName().toStdString(), arguments,
                                         home.get().getChildFile ("host-errors.txt").getFullPathName().toStdString());
    host->toleratedAssertionSources = { testHostsOwnAssertions };
    if (host->pid <= 0)
    {
        why = "the host did not start";
        return false;
    }
    // The wait also ends when the process exits, so a crash at start is reported at once instead
    // of after 60 s. The second check of running tells the two endings apart.
    if (! eventually ([&] { return ! host->running() || window() != 0; }, std::chrono::seconds (60)) || ! host->running())
    {
        why = "the host's window never showed (exit code " + std::to_string (host->exitCode) + "): " + hostLog().toStdString();
        return false;
    }
    // As a window manager sizes a window: the host's window follows, and the plug-in's inside it.
    // Asked once the plug-in's window fills the host's at its opening size (a size asked earlier
    // is lost to the opening one), and again should a busy machine still lose it.
    const auto filledAt = [&] (int width, int height) {
        XWindowAttributes a {};
        return XGetWindowAttributes (display, window(), &a) != 0 && a.width == width && a.height == height
               && showsChildOfSize (display, window(), width, height);
    };
    // Compares the plug-in's window with whatever size the host's window has now, since the
    // opening size is not known beforehand.
    const auto openingSizeFilled = [&] {
        XWindowAttributes a {};
        return XGetWindowAttributes (display, window(), &a) != 0 && filledAt (a.width, a.height);
    };
    bool sized = false;
    // If the opening size is never filled, no resize is sent and the start fails. Otherwise up to
    // four requests get 5 s each, 20 s in all.
    if (eventually (openingSizeFilled, std::chrono::seconds (30)))
        for (int attempt = 0; attempt < 4 && ! sized; ++attempt)
        {
            XResizeWindow (display, window(), (unsigned) windowWidth, (unsigned) windowHeight);
            XFlush (display);
            sized = eventually ([&] { return filledAt (windowWidth, windowHeight); }, std::chrono::seconds (5));
        }
    if (! sized)
    {
        why = "the plug-in's window never took the size " + std::to_string (windowWidth) + " x " + std::to_string (windowHeight);
        return false;
    }
    const auto find = [this] { return window(); };
    // A host started with --restore is not expected to ask the first-run question, so no answer is
    // tried.
    if (! restored && ! answerFirstRun (display, find, windowWidth, windowHeight, why))
        return false;
    return ! helpCardOpens || closeStartupHelpCard (display, find, false, windowWidth, windowHeight, scale, why);
}

// The limit covers the whole answer, however many reads it takes. An empty string means that time
// ran out or the host's end was closed.
std::string HostWindowUser::readAnswer (std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        // Lines that are no answer (none are expected) are passed by.
        for (auto newline = pendingOutput.find ('\n'); newline != std::string::npos; newline = pendingOutput.find ('\n'))
        {
            // The line is taken out together with its newline; what follows it stays for the next
            // call. An unfinished line waits in the buffer until more bytes complete it.
            auto line = pendingOutput.substr (0, newline);
            pendingOutput.erase (0, newline + 1);
            if (line.rfind ("ok", 0) == 0 || line.rfind ("error", 0) == 0)
                return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return {};
        pollfd readable { host->fromChild, POLLIN, 0 };
        // A timeout or an interrupted poll goes round again, and the time check above decides
        // whether to stop.
        if (::poll (&readable, 1, (int) left) <= 0)
            continue;
        char bytes[4096];
        const auto count = ::read (host->fromChild, bytes, sizeof (bytes));
        if (count <= 0)
            return {};
        pendingOutput.append (bytes, (size_t) count);
    }
}

std::string HostWindowUser::command (const std::string& line, std::chrono::milliseconds limit)
{
    if (host == nullptr || host->toChild < 0)
        return {};
    const auto text = line + "\n";
    // MSG_NOSIGNAL turns a write to a host that has ended into an error return; without it SIGPIPE
    // would end the test program. A partial send counts as failure too.
    if (::send (host->toChild, text.data(), text.size(), MSG_NOSIGNAL) != (ssize_t) text.size())
        return {};
    return readAnswer (limit);
}

// Asks for a new status at each try. last receives every status that could be parsed, also those
// that done refuses, so a failed wait can still show where the host stood; it is left alone if
// none came.
bool HostWindowUser::waitForStatus (const std::function<bool (const HostStatus&)>& done, std::chrono::milliseconds limit, HostStatus* last)
{
    return eventually (
        [&] {
            const auto status = parseHostStatus (command ("status"));
            if (status && last != nullptr)
                *last = *status;
            return status && done (*status);
        },
        limit);
}

// A refused save records a test failure but does not stop the test; the caller gets an empty File.
juce::File HostWindowUser::saveState (const std::string& name)
{
    const auto file = home.get().getChildFile (name);
    const auto answer = command ("save " + file.getFullPathName().toStdString());
    EXPECT_EQ (answer.rfind ("ok saved", 0), 0u) << answer;
    return answer.rfind ("ok saved", 0) == 0 ? file : juce::File();
}

std::optional<juce::MidiFile> HostWindowUser::playedMidi (const std::string& name)
{
    const auto file = home.get().getChildFile (name);
    const auto answer = command ("midi " + file.getFullPathName().toStdString());
    EXPECT_EQ (answer.rfind ("ok midi", 0), 0u) << answer;
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    // The answer is checked first, so a file left by an earlier call under the same name is not
    // read as this one's result.
    if (answer.rfind ("ok midi", 0) != 0 || ! in.openedOk() || ! midi.readFrom (in))
        return std::nullopt;
    return midi;
}

// Succeeds only if the host ends by itself within 30 s and with exit code 0; a hang and a bad exit
// code give different reasons in why.
bool HostWindowUser::closeHost (std::string& why)
{
    sendClose (display, window());
    if (! eventually ([&] { return ! host->running(); }, std::chrono::seconds (30)))
    {
        // What it was doing instead goes with the failure: a hang on quit seldom shows twice.
        why = "the host did not end after its window was closed; its threads were at:\n" + threadStacks (host->pid, "all", 60);
        return false;
    }
    if (host->exitCode != 0)
    {
        why = "the host ended with code " + std::to_string (host->exitCode) + ": " + hostLog().toStdString();
        return false;
    }
    return true;
}

juce::String HostWindowUser::hostLog() const
{
    // The same file name is given to the process in startHost. JUCE returns an empty string if the
    // file does not exist.
    return home.get().getChildFile ("host-errors.txt").loadFileAsString();
}
} // namespace glimmerkey::test::appwindow
