/*
 * Carries a plug-in editor through its life in a host window: create takes ownership of it,
 * setParent puts it on the host's X11 window, and destroy gives it up. Until create succeeds, the
 * calls that act on the editor return false. The host counts in pixels and the editor in logical
 * units, so sizes are converted with the stored scale on their way in or out. Size changes run
 * both ways: setSize applies the host's wish, while componentMovedOrResized reports the editor's
 * own changes, and a flag keeps the first from triggering the second.
 */
#include "clap/ClapEditorHost.h"

#include <cmath>
#include <cstring>

namespace
{
// Rounds to the nearest pixel, so 301 at scale 1.5 gives 451.5 and then 452. A negative result
// becomes 0, as the unsigned cast would turn it into a huge size.
uint32_t toHostPixels (int logical, double scale)
{
    return (uint32_t) std::max (0L, std::lround (logical * scale));
}

// Undoes toHostPixels by rounding too: 452 / 1.5 is 301.33, which gives back 301. The scale must
// not be zero, which setScale ensures.
int toLogical (uint32_t pixels, double scale)
{
    return (int) std::lround (pixels / scale);
}
} // namespace

ClapEditorHost::ClapEditorHost (juce::AudioProcessor& p, const clapabi::Host* h) : processor (p), host (h)
{
    if (host != nullptr && host->getExtension != nullptr)
        hostGui = static_cast<const clapabi::HostGui*> (host->getExtension (host, clapabi::extGui));
}

ClapEditorHost::~ClapEditorHost()
{
    destroy();
}

bool ClapEditorHost::isApiSupported (const char* api, bool isFloating) noexcept
{
    return api != nullptr && std::strcmp (api, clapabi::windowApiX11) == 0 && ! isFloating;
}

bool ClapEditorHost::create (const char* api, bool isFloating)
{
    if (! isApiSupported (api, isFloating) || editor != nullptr || ! processor.hasEditor())
        return false;

    editor.reset (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return false;
    // From here on the editor's own resizes reach componentMovedOrResized.
    editor->addComponentListener (this);
    return true;
}

// Does nothing without an editor, so the destructor can call it after the host already has.
void ClapEditorHost::destroy()
{
    if (editor == nullptr)
        return;
    editor->removeComponentListener (this);
    // The processor must forget its active editor while the object still exists, hence before the
    // reset.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

bool ClapEditorHost::setScale (double newScale)
{
    if (editor == nullptr || ! std::isfinite (newScale) || newScale <= 0.0)
        return false;
    // Stored before the editor is told, so that a resize it makes in response is converted with
    // the new factor.
    scale = newScale;
    editor->setScaleFactor ((float) scale);
    return true;
}

bool ClapEditorHost::getSize (uint32_t* width, uint32_t* height) const
{
    if (editor == nullptr || width == nullptr || height == nullptr)
        return false;
    *width = toHostPixels (editor->getWidth(), scale);
    *height = toHostPixels (editor->getHeight(), scale);
    return true;
}

bool ClapEditorHost::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

bool ClapEditorHost::getResizeHints (clapabi::GuiResizeHints* hints) const
{
    if (editor == nullptr || hints == nullptr)
        return false;
    const bool resizable = editor->isResizable();
    hints->canResizeHorizontally = resizable;
    hints->canResizeVertically = resizable;
    hints->preserveAspectRatio = false;
    hints->aspectRatioWidth = 0;
    hints->aspectRatioHeight = 0;
    if (auto* constrainer = editor->getConstrainer(); constrainer != nullptr && constrainer->getFixedAspectRatio() > 0.0)
    {
        hints->preserveAspectRatio = true;
        // The ratio is passed as whole numbers in thousandths: 1.6 becomes 1600 to 1000.
        hints->aspectRatioWidth = (uint32_t) std::lround (constrainer->getFixedAspectRatio() * 1000.0);
        hints->aspectRatioHeight = 1000;
    }
    return true;
}

bool ClapEditorHost::adjustSize (uint32_t* width, uint32_t* height) const
{
    if (editor == nullptr || width == nullptr || height == nullptr || ! editor->isResizable())
        return false;

    // Limits apply in logical units: at scale 2 with a minimum width of 400, a request for 700
    // pixels becomes 350, is raised to 400 and returns as 800.
    int w = toLogical (*width, scale), h = toLogical (*height, scale);
    if (auto* constrainer = editor->getConstrainer())
    {
        w = juce::jlimit (constrainer->getMinimumWidth(), constrainer->getMaximumWidth(), w);
        h = juce::jlimit (constrainer->getMinimumHeight(), constrainer->getMaximumHeight(), h);
    }
    *width = toHostPixels (w, scale);
    *height = toHostPixels (h, scale);
    return true;
}

bool ClapEditorHost::setSize (uint32_t width, uint32_t height)
{
    if (editor == nullptr)
        return false;
    const int w = toLogical (width, scale), h = toLogical (height, scale);
    // A fixed-size editor accepts only the size it already has.
    if (! editor->isResizable())
        return w == editor->getWidth() && h == editor->getHeight();

    // JUCE calls component listeners during setSize, so the flag is set for exactly that time and
    // the host gets no request for its own change.
    const juce::ScopedValueSetter<bool> fromHost (settingSizeFromHost, true);
    editor->setSize (w, h);
    return true;
}

bool ClapEditorHost::setParent (const clapabi::Window* window)
{
    if (editor == nullptr || window == nullptr || window->api == nullptr
        || std::strcmp (window->api, clapabi::windowApiX11) != 0 || window->x11 == 0)
        return false;

    editor->setVisible (false);
    editor->addToDesktop (0, (void*) window->x11);
    editor->setVisible (true);
    // The native peer exists only if the editor really got a window, so it decides the result.
    return editor->getPeer() != nullptr;
}

bool ClapEditorHost::show()
{
    if (editor == nullptr)
        return false;
    editor->setVisible (true);
    return true;
}

bool ClapEditorHost::hide()
{
    if (editor == nullptr)
        return false;
    editor->setVisible (false);
    return true;
}

void ClapEditorHost::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // The editor resized itself (a zoom, a panel): ask the host to follow.
    if (! wasResized || settingSizeFromHost || hostGui == nullptr || hostGui->requestResize == nullptr || editor == nullptr)
        return;
    hostGui->requestResize (host, toHostPixels (editor->getWidth(), scale), toHostPixels (editor->getHeight(), scale));
}
