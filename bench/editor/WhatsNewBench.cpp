// The what's-new dialog's heaviest work on the message thread: laying out the largest release
// notes the feed keeps (15 versions of 400 change texts, all unfolded) when the dialog opens and
// again after a fold click, and reading a release-notes cache file of the 2 MiB the store accepts
// at start.
#include "editor/ServiceClient.h"
#include "editor/news/WhatsNewNotesContent.h"
#include "editor/services/NewsFeed.h"
#include "editor/services/OnlineServices.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace glimmerkey;

juce::String changeText (int i)
{
    return "Change " + juce::String (i) + ": a change text long enough to wrap once in the dialog's list, as release notes do";
}

/** The largest release notes the feed keeps, every version unfolded (each is the running one). */
struct LargestNotes
{
    std::vector<editor::ReleaseNote> versions;
    test::TempFolder folder;
    editor::ServiceClient client { editor::ServiceSettings::offline() };
    editor::NewsFeed feed { editor::ServiceSettings::offline(), folder.get(), prefs::Preferences::instance() };
    editor::OnlineServices online { client, feed, {} };

    LargestNotes()
    {
        for (int v = 0; v < 15; ++v)
        {
            editor::ReleaseNote note { "0.9.10.1", "June 1", { { {}, {} } } };
            for (int i = 0; i < 400; ++i)
                note.sections.front().items.add (changeText (i));
            versions.push_back (std::move (note));
        }
    }
};

void whatsNewNotesFirstLayoutLargestFeed (benchmark::State& state)
{
    LargestNotes largest;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto notes = std::make_unique<editor::WhatsNewDialog::NotesContent> ("0.9.10.1", largest.versions, largest.online,
                                                                           prefs::ThemeStore::instance(),
                                                                           prefs::Preferences::instance().uiScaleFactor());
        state.ResumeTiming();
        benchmark::DoNotOptimize (notes->layout (630));
        state.PauseTiming();
        notes.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (whatsNewNotesFirstLayoutLargestFeed)->Unit (benchmark::kMillisecond);

/** What a fold click costs: the list laid out again with its change texts already laid out. */
void whatsNewNotesFoldClickLargestFeed (benchmark::State& state)
{
    LargestNotes largest;
    editor::WhatsNewDialog::NotesContent notes ("0.9.10.1", largest.versions, largest.online, prefs::ThemeStore::instance(),
                                                 prefs::Preferences::instance().uiScaleFactor());
    notes.layout (630);
    for (auto _ : state)
        benchmark::DoNotOptimize (notes.layout (630));
}
BENCHMARK (whatsNewNotesFoldClickLargestFeed)->Unit (benchmark::kMillisecond);

void releaseNotesCacheParse2MiB (benchmark::State& state)
{
    juce::String text = "{\"versions\": [";
    for (int v = 0; text.getNumBytesAsUTF8() < 2000000; ++v)
    {
        juce::String body;
        for (int i = 0; i < 400; ++i)
            body << "- " << changeText (i) << "\\n";
        text << (v > 0 ? ", " : "") << "{\"version\": \"0.9." << v << "\", \"released_on\": \"June 1\", \"body\": \"## New\\n" << body << "\"}";
    }
    text << "]}";
    for (auto _ : state)
        benchmark::DoNotOptimize (editor::parseReleaseNoteList (text));
    state.counters["bytes"] = (double) text.getNumBytesAsUTF8();
}
BENCHMARK (releaseNotesCacheParse2MiB)->Unit (benchmark::kMillisecond);
} // namespace
