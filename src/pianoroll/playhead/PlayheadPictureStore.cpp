#include "pianoroll/playhead/PlayheadPictureStore.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/paint/PlayheadPicture.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileChooserPresenter.h"
#include "platform/FileReplacement.h"
#include "prefs/Preferences.h"

#include <cmath>
#include <memory>

namespace glimmerkey::pianoroll
{
namespace
{
struct ShapeText
{
    const char* name;
    const char* body;
};

// Our own drawings on a 24-unit grid, one filled shape each (the pin with an even-odd hole).
constexpr ShapeText shapes[PlayheadPictureStore::shapeCount] = {
    { "Heart", "<path d=\"M12 21.35C12 21.35 2 14.5 2 8.5C2 5.4 4.4 3 7.5 3C9.3 3 11 4 12 5.5C13 4 14.7 3 16.5 3C19.6 3 22 5.4 22 8.5C22 14.5 12 21.35 12 21.35Z\"/>" },
    { "Star", "<path d=\"M12 2L14.36 9.27L22 9.27L15.82 13.76L18.18 21.02L12 16.53L5.82 21.02L8.18 13.76L2 9.27L9.64 9.27Z\"/>" },
    { "Diamond", "<path d=\"M12 2L22 12L12 22L2 12Z\"/>" },
    { "Circle", "<circle cx=\"12\" cy=\"12\" r=\"10\"/>" },
    { "Drop", "<path d=\"M12 2L5 15A7 7 0 0 0 19 15Z\"/>" },
    { "Arrow", "<path d=\"M3 4L21 4L12 20Z\"/>" },
    { "Pin", "<path fill-rule=\"evenodd\" d=\"M12 22L6.2 12.9A7 7 0 1 1 17.8 12.9ZM14.5 9A2.5 2.5 0 1 0 9.5 9A2.5 2.5 0 1 0 14.5 9Z\"/>" },
    { "Bolt", "<path d=\"M13 2L3 14L10 14L9 22L19 10L12 10Z\"/>" },
};

const juce::String shapeFileName ("head.svg");
} // namespace

PlayheadPictureStore::PlayheadPictureStore (prefs::Preferences& preferences, PlayheadPicture& rollPicture) noexcept
    : prefs (preferences), picture (rollPicture)
{
}

juce::File PlayheadPictureStore::folder() { return PlayheadPicture::pictureFolder(); }

bool PlayheadPictureStore::fail()
{
    failed = true;
    return false;
}

bool PlayheadPictureStore::importPicture (const juce::File& source)
{
    // Checked in a picture of its own first: a file that cannot be read changes nothing.
    PlayheadPicture trial;
    if (! trial.loadFromFile (source))
        return fail();

    const auto dir = folder();
    if (! dir.createDirectory())
        return fail();
    const auto target = dir.getChildFile ("head" + source.getFileExtension().toLowerCase());
    const auto previous = prefs.playheadImageFile;
    if (! source.getFullPathName().equalsIgnoreCase (target.getFullPathName()))
    {
        // The copy takes the target's place only once it is whole (a full disk leaves the
        // picture that was there), and the previous picture goes only after that.
        if (! platform::writeFileViaTemp (source, target))
            return fail();
    }
    if (! picture.loadFromFile (target))
        return fail();
    if (previous.isNotEmpty() && previous != target.getFileName())
    {
        const auto old = dir.getChildFile (previous);
        if (old.isAChildOf (dir)) // the setting is outside input: never delete beyond the folder
            old.deleteFile();
    }
    failed = false;
    prefs.playheadImageFile = target.getFileName();
    prefs.playheadImageAnchorX = 0.5f;
    prefs.playheadImageAnchorY = 0.0f;
    prefs.playheadImageTint = target.getFileExtension() == ".svg";
    prefs.save();
    return true;
}

void PlayheadPictureStore::removePicture()
{
    const auto name = prefs.playheadImageFile;
    if (name.isNotEmpty())
    {
        const auto file = folder().getChildFile (name);
        if (file.isAChildOf (folder()))
            file.deleteFile();
    }
    prefs.playheadImageFile = {};
    prefs.save();
    picture.clear();
    failed = false;
}

bool PlayheadPictureStore::useShape (int index)
{
    if (index < 0 || index >= shapeCount)
        return false;
    const auto dir = folder();
    dir.createDirectory();
    const auto previous = prefs.playheadImageFile;
    const auto text = shapeSvg (index);
    // Written beside the target and moved over it, so a reader never sees half a file; the
    // previous picture goes only once the shape is in place.
    if (! platform::AtomicFileWriter::writeText (dir.getChildFile (shapeFileName), text.replace ("\n", "\r\n"))
        || ! picture.loadSvgText (text))
        return fail();
    if (previous.isNotEmpty() && previous != shapeFileName)
    {
        const auto old = dir.getChildFile (previous);
        if (old.isAChildOf (dir))
            old.deleteFile();
    }
    failed = false;
    prefs.playheadImageFile = shapeFileName;
    prefs.playheadImageAnchorX = 0.5f;
    prefs.playheadImageAnchorY = 0.0f;
    prefs.playheadImageTint = true;
    prefs.save();
    return true;
}

float PlayheadPictureStore::snapAnchor (float v) noexcept
{
    v = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
    for (const float mark : { 0.0f, 0.5f, 1.0f })
        if (std::abs (v - mark) <= 0.07f)
            return mark;
    return v;
}

void PlayheadPictureStore::setAnchor (float x, float y, juce::Rectangle<float> area, bool save)
{
    if (! (area.getWidth() > 0.0f) || ! (area.getHeight() > 0.0f))
        return;
    prefs.playheadImageAnchorX = snapAnchor ((x - area.getX()) / area.getWidth());
    prefs.playheadImageAnchorY = snapAnchor ((y - area.getY()) / area.getHeight());
    if (save)
        prefs.save();
}

void PlayheadPictureStore::setSize (float x, juce::Rectangle<float> slider, bool save)
{
    if (! (slider.getWidth() > 0.0f))
        return;
    prefs.playheadImageSize = juce::jlimit (0.0f, 1.0f, (x - slider.getX()) / slider.getWidth()) * 120.0f + 8.0f;
    if (save)
        prefs.save();
}

const char* PlayheadPictureStore::shapeName (int index) noexcept
{
    return index >= 0 && index < shapeCount ? shapes[index].name : "";
}

juce::String PlayheadPictureStore::shapeSvg (int index)
{
    if (index < 0 || index >= shapeCount)
        return {};
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"currentColor\">\n  ") + shapes[index].body
           + "\n</svg>\n";
}

namespace playheadpicture
{
namespace
{
/** The store, made for the roll's preferences and picture on first use. */
struct StoreHolder
{
    std::unique_ptr<PlayheadPictureStore> store;
};
} // namespace

PlayheadPictureStore& storeOf (const RollContext& context)
{
    auto& holder = context.registries.folderStates.get<StoreHolder>();
    if (holder.store == nullptr)
        holder.store = std::make_unique<PlayheadPictureStore> (*context.services.preferences,
                                                               context.registries.folderStates.get<RollPaintMemory>().playheadPicture);
    return *holder.store;
}

void choosePicture (const RollContext& context)
{
    auto* choosers = context.services.fileChoosers;
    if (choosers == nullptr)
        return;
    platform::FileChooserPresenter::Request request;
    request.title = PlayheadPicture::chooserTitle;
    request.patterns = PlayheadPicture::chooserPatterns;
    const std::weak_ptr<void> alive = context.host.lifetime();
    const RollContext* ctx = &context;
    choosers->chooseFile (request, [alive, ctx] (const juce::File& file) {
        // A cancelled chooser, a folder or a file gone meanwhile is no failed import: no red hint.
        if (alive.expired() || file == juce::File() || ! file.existsAsFile())
            return;
        storeOf (*ctx).importPicture (file);
        ctx->host.repaintRoll();
    });
}
} // namespace playheadpicture
} // namespace glimmerkey::pianoroll
