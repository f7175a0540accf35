/*
 * Turns the host's plain C calls into method calls on a ClapPlugin. The functions in the unnamed
 * namespace match the signatures of the ABI's tables: fill() puts the lifecycle ones into the
 * plug-in's own struct, and extension() finds the table with the others by id. A function that
 * needs the object gets it from self(), or from paramsOf() and editorOf(), which also refuse a
 * plug-in still in stage created. Without an object the answer is false, 0, nullptr or
 * processError, or the call does nothing.
 */
#include "clap/ClapPluginCallbacks.h"

#include "clap/ClapPlugin.h"

#include <cstring>

namespace
{
// Callers must expect null: each of them tests the result, except destroy(), where deleting null
// does nothing.
ClapPlugin* self (const clapabi::Plugin* plugin)
{
    return ClapPlugin::from (plugin);
}

// One null stands for three cases: no plug-in, a plug-in still in stage created, and one that
// holds no parameter object. The parameter callbacks therefore need a single test, and in stage
// created the host sees a count of 0.
ClapParameters* paramsOf (const clapabi::Plugin* plugin)
{
    auto* p = self (plugin);
    return p != nullptr && p->stage() != ClapPlugin::Stage::created ? p->parameters() : nullptr;
}

ClapEditorHost* editorOf (const clapabi::Plugin* plugin)
{
    auto* p = self (plugin);
    return p != nullptr && p->stage() != ClapPlugin::Stage::created ? p->editorHost() : nullptr;
}

// The plug-in
bool init (const clapabi::Plugin* plugin)
{
    auto* p = self (plugin);
    return p != nullptr && p->init();
}

// The clapabi::Plugin is a member of the object deleted here, so the host's pointer is dead as
// soon as this returns.
void destroy (const clapabi::Plugin* plugin)
{
    delete self (plugin);
}

bool activate (const clapabi::Plugin* plugin, double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
    auto* p = self (plugin);
    return p != nullptr && p->activate (sampleRate, minFrames, maxFrames);
}

void deactivate (const clapabi::Plugin* plugin)
{
    if (auto* p = self (plugin))
        p->deactivate();
}

bool startProcessing (const clapabi::Plugin* plugin)
{
    auto* p = self (plugin);
    return p != nullptr && p->startProcessing();
}

void stopProcessing (const clapabi::Plugin* plugin)
{
    if (auto* p = self (plugin))
        p->stopProcessing();
}

void reset (const clapabi::Plugin* plugin)
{
    if (auto* p = self (plugin))
        p->reset();
}

int32_t process (const clapabi::Plugin* plugin, const clapabi::Process* data)
{
    auto* p = self (plugin);
    return p != nullptr ? p->process (data) : clapabi::processError;
}

const void* getExtension (const clapabi::Plugin* plugin, const char* id)
{
    auto* p = self (plugin);
    return p != nullptr ? p->getExtension (id) : nullptr;
}

void onMainThread (const clapabi::Plugin* plugin)
{
    if (auto* p = self (plugin))
        p->onMainThread();
}

// Audio and note ports
uint32_t audioPortCount (const clapabi::Plugin* plugin, bool isInput)
{
    auto* p = self (plugin);
    return p != nullptr ? p->audioPortCount (isInput) : 0;
}

bool audioPortGet (const clapabi::Plugin* plugin, uint32_t index, bool isInput, clapabi::AudioPortInfo* info)
{
    auto* p = self (plugin);
    return p != nullptr && p->audioPortInfo (index, isInput, info);
}

uint32_t notePortCount (const clapabi::Plugin* plugin, bool isInput)
{
    auto* p = self (plugin);
    return p != nullptr ? p->notePortCount (isInput) : 0;
}

bool notePortGet (const clapabi::Plugin* plugin, uint32_t index, bool isInput, clapabi::NotePortInfo* info)
{
    auto* p = self (plugin);
    return p != nullptr && p->notePortInfo (index, isInput, info);
}

// Parameters
uint32_t paramCount (const clapabi::Plugin* plugin)
{
    auto* p = paramsOf (plugin);
    return p != nullptr ? p->count() : 0;
}

bool paramInfo (const clapabi::Plugin* plugin, uint32_t index, clapabi::ParamInfo* info)
{
    auto* p = paramsOf (plugin);
    return p != nullptr && p->getInfo (index, info);
}

// When paramsOf() gives null, *value stays unwritten, so false tells the host not to read it.
bool paramValue (const clapabi::Plugin* plugin, uint32_t id, double* value)
{
    auto* p = paramsOf (plugin);
    return p != nullptr && p->getValue (id, value);
}

bool paramValueToText (const clapabi::Plugin* plugin, uint32_t id, double value, char* buffer, uint32_t capacity)
{
    auto* p = paramsOf (plugin);
    return p != nullptr && p->valueToText (id, value, buffer, capacity);
}

bool paramTextToValue (const clapabi::Plugin* plugin, uint32_t id, const char* text, double* value)
{
    auto* p = paramsOf (plugin);
    return p != nullptr && p->textToValue (id, text, value);
}

// Takes self(), not paramsOf(): the flush belongs to ClapPlugin, so the stage test of paramsOf()
// does not run here and the call arrives in any stage.
void paramFlush (const clapabi::Plugin* plugin, const clapabi::InputEvents* in, const clapabi::OutputEvents* out)
{
    if (auto* p = self (plugin))
        p->flushParameters (in, out);
}

// State and latency
bool stateSave (const clapabi::Plugin* plugin, const clapabi::OutputStream* stream)
{
    auto* p = self (plugin);
    return p != nullptr && p->saveState (stream);
}

bool stateLoad (const clapabi::Plugin* plugin, const clapabi::InputStream* stream)
{
    auto* p = self (plugin);
    return p != nullptr && p->loadState (stream);
}

uint32_t latencyGet (const clapabi::Plugin* plugin)
{
    auto* p = self (plugin);
    return p != nullptr ? p->latency() : 0;
}

// GUI
bool guiIsApiSupported (const clapabi::Plugin*, const char* api, bool isFloating)
{
    return ClapEditorHost::isApiSupported (api, isFloating);
}

// Both pointers are tested before either is written, so a failed call leaves no half answer. The
// plug-in argument is unused, which lets a host ask in any stage.
bool guiGetPreferredApi (const clapabi::Plugin*, const char** api, bool* isFloating)
{
    if (api == nullptr || isFloating == nullptr)
        return false;
    *api = clapabi::windowApiX11;
    *isFloating = false;
    return true;
}

bool guiCreate (const clapabi::Plugin* plugin, const char* api, bool isFloating)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->create (api, isFloating);
}

void guiDestroy (const clapabi::Plugin* plugin)
{
    if (auto* e = editorOf (plugin))
        e->destroy();
}

bool guiSetScale (const clapabi::Plugin* plugin, double scale)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->setScale (scale);
}

bool guiGetSize (const clapabi::Plugin* plugin, uint32_t* width, uint32_t* height)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->getSize (width, height);
}

bool guiCanResize (const clapabi::Plugin* plugin)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->canResize();
}

bool guiGetResizeHints (const clapabi::Plugin* plugin, clapabi::GuiResizeHints* hints)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->getResizeHints (hints);
}

bool guiAdjustSize (const clapabi::Plugin* plugin, uint32_t* width, uint32_t* height)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->adjustSize (width, height);
}

bool guiSetSize (const clapabi::Plugin* plugin, uint32_t width, uint32_t height)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->setSize (width, height);
}

bool guiSetParent (const clapabi::Plugin* plugin, const clapabi::Window* window)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->setParent (window);
}

bool guiSetTransient (const clapabi::Plugin*, const clapabi::Window*)
{
    return false; // floating windows are not offered
}

// A title only matters for a floating window, so it is ignored. The slot in the table is still
// filled, because a host may call it without testing for null.
void guiSuggestTitle (const clapabi::Plugin*, const char*) {}

bool guiShow (const clapabi::Plugin* plugin)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->show();
}

bool guiHide (const clapabi::Plugin* plugin)
{
    auto* e = editorOf (plugin);
    return e != nullptr && e->hide();
}

// Event loop
void onFd (const clapabi::Plugin* plugin, int fd, uint32_t)
{
    // The flags argument has no name because it is not used: the object learns which descriptor is
    // ready, not whether for reading, writing or an error.
    if (auto* p = self (plugin))
        p->onFd (fd);
}

void onTimer (const clapabi::Plugin* plugin, uint32_t timerId)
{
    if (auto* p = self (plugin))
        p->onTimer (timerId);
}

// These tables are filled by position, so the order must follow the members of each struct. Being
// constants with static storage, they stay valid for as long as the library is loaded, and a host
// may keep the pointers.
const clapabi::PluginAudioPorts audioPorts { audioPortCount, audioPortGet };
const clapabi::PluginNotePorts notePorts { notePortCount, notePortGet };
const clapabi::PluginParams params { paramCount, paramInfo, paramValue, paramValueToText, paramTextToValue, paramFlush };
const clapabi::PluginState state { stateSave, stateLoad };
const clapabi::PluginLatency latency { latencyGet };
// Take care with the order here: guiGetSize and guiAdjustSize have the same type, as do
// guiCanResize, guiShow and guiHide, so swapping them would compile and call the wrong function.
const clapabi::PluginGui gui { guiIsApiSupported, guiGetPreferredApi, guiCreate, guiDestroy, guiSetScale, guiGetSize,
                               guiCanResize, guiGetResizeHints, guiAdjustSize, guiSetSize, guiSetParent,
                               guiSetTransient, guiSuggestTitle, guiShow, guiHide };
const clapabi::PluginPosixFdSupport posixFd { onFd };
const clapabi::PluginTimerSupport timer { onTimer };

// The table pointer has lost its type; the id alone tells the host which struct to cast it to.
struct Entry
{
    const char* id;
    const void* table;
};

const Entry extensions[] {
    { clapabi::extAudioPorts, &audioPorts },
    { clapabi::extNotePorts, &notePorts },
    { clapabi::extParams, &params },
    { clapabi::extState, &state },
    { clapabi::extLatency, &latency },
    { clapabi::extGui, &gui },
    { clapabi::extPosixFdSupport, &posixFd },
    { clapabi::extTimerSupport, &timer },
};
} // namespace

// Sets the functions only; desc and pluginData stay as they are.
void ClapPluginCallbacks::fill (clapabi::Plugin& plugin)
{
    plugin.init = init;
    plugin.destroy = destroy;
    plugin.activate = activate;
    plugin.deactivate = deactivate;
    plugin.startProcessing = startProcessing;
    plugin.stopProcessing = stopProcessing;
    plugin.reset = reset;
    plugin.process = process;
    plugin.getExtension = getExtension;
    plugin.onMainThread = onMainThread;
}

const void* ClapPluginCallbacks::extension (const char* id)
{
    // std::strcmp needs a real string, so null is turned away first.
    if (id == nullptr)
        return nullptr;
    // The match is exact and case-sensitive. "clap.gui" fails against five ids and returns &gui at
    // the sixth.
    for (const auto& entry : extensions)
        if (std::strcmp (entry.id, id) == 0)
            return entry.table;
    return nullptr;
}
