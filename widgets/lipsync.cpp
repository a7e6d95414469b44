/*
 * Plays a voice line as a sequence of mouth bitmaps on one image. Start loads the timeline and
 * marks the line as playing, each Update works out the elapsed milliseconds and picks the shape
 * for them, and EndLine closes the mouth. The image is created when the widget gets its hierarchy,
 * while the bitmaps come with OnLoaded or a changed character file, so the methods allow for
 * either being absent. Loading prefers the binary files; the conversion methods produce those from
 * the text forms. Visibility depends on the playing flag, so it is refreshed whenever that flag
 * changes.
 */
#include "widgets/lipsync.h"

#include "audio/sound/sound_tree.h"
#include "audio/sound_low.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "io/file_system.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CLipsync, CWidget, "CLipsync", 0);

namespace {

// Null when there is no engine core; the callers treat that like a file that cannot be opened.
std::shared_ptr<IFileSystem> Files() {
    IKyve* core = GetEngineCore();
    return core ? core->GetFileSystem() : nullptr;
}

// Names come from projects and saved games: opened only inside the game's own files.
std::shared_ptr<IStreamReader> OpenGameFile(const std::string& name) {
    const std::shared_ptr<IFileSystem> files = Files();
    if (!files || name.empty() || !IsSafeRelativePath(name))
        return nullptr;
    return files->OpenForRead(name);
}

std::string ReadRest(IStreamReader& stream) {
    const std::uint32_t size = stream.GetSize();
    const std::uint32_t at = stream.Tell();
    // A position at or past the end gives an empty text instead of a wrapped size.
    std::string text(at < size ? size - at : 0, '\0');
    if (!text.empty())
        text.resize(stream.Read(text.data(), static_cast<std::uint32_t>(text.size())));
    return text;
}

// The folder of the source's file on disk; empty when it has none.
std::string FolderOfFile(IFileSystem& files, const std::string& name) {
    const std::string path = files.GetFullPath(name);
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Both kinds of slash end a folder, so "voices/a.lipbtex" and the same name with a backslash give
// "a.lipbtex".
std::string FileNameOf(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Writes the binary beside the source file; the file system refuses folders outside its roots.
template <class Write>
bool WriteBeside(const std::string& source, const std::string& target, Write write) {
    const std::shared_ptr<IFileSystem> files = Files();
    if (!files)
        return false;
    // The folder is taken from where the source really lies on disk and only the bare file name
    // from the target, so the binary lands next to its source whichever root that came from.
    const std::string folder = FolderOfFile(*files, source);
    const std::string fileName = FileNameOf(target);
    if (folder.empty() || !IsSafePathComponent(fileName))
        return false;
    const std::shared_ptr<IStreamWriter> writer = files->OpenForWrite(fileName, folder, 0);
    return writer && write(*writer);
}

} // namespace

bool CLipsync::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLipsync;
    // The field names given here are the strings OnNotification compares with; renaming one means
    // changing both places.
    SetFieldDescription(
        ApplyFieldFlags(classInfo->AddField(CreateUIntField("", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode_))),
                        kFieldFlag40),
        "The texture will blend with the background using the selected method.");
    classInfo->AddField(CreateBoolField("", "Auto Hide If Inactive", VELTO_FIELD_OFFSET(C, autoHideIfInactive_)));
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Character File", VELTO_FIELD_OFFSET(C, characterFile_))),
                    kFieldFlagFileName);
    return true;
}

// Files.

bool CLipsync::LoadCharacterFile(const std::string& fileName, MouthBitmaps& outBitmaps) {
    outBitmaps.clear();
    if (fileName.empty())
        return false;
    // A binary that loads wins and the text is not opened, so edits to the text show only after it
    // is converted again. A rejected binary leaves the map empty and the text form gets its turn.
    if (const std::shared_ptr<IStreamReader> binary = OpenGameFile(CharacterBinaryName(fileName))) {
        if (ReadCharacterBinary(*binary, outBitmaps))
            return true;
    }
    const std::shared_ptr<IStreamReader> text = OpenGameFile(fileName);
    return text && ReadCharacterText(ReadRest(*text), outBitmaps);
}

bool CLipsync::LoadLipData(const std::string& key, LipTimeline& outTimeline) {
    outTimeline.clear();
    if (key.empty())
        return false;
    // As with character files, a binary with damaged content falls through to the text form.
    if (const std::shared_ptr<IStreamReader> binary = OpenGameFile(LipTimelineBinaryName(key))) {
        if (ReadLipTimelineBinary(*binary, outTimeline))
            return true;
    }
    const std::shared_ptr<IStreamReader> text = OpenGameFile(LipTimelineTextName(key));
    return text && ReadLipTimelineText(*text, outTimeline);
}

bool CLipsync::CollectCharacterBitmaps(const std::string& fileName, std::vector<std::string>& outList) {
    MouthBitmaps bitmaps;
    if (!LoadCharacterFile(fileName, bitmaps))
        return false;
    for (const auto& entry : bitmaps) {
        // The search covers names the caller already had in the list, so several character files
        // can be gathered into one list without repeats.
        if (std::find(outList.begin(), outList.end(), entry.second) == outList.end())
            outList.push_back(entry.second);
    }
    return true;
}

bool CollectLipsyncTextures(const std::string& fileName, std::vector<std::string>& outList) {
    return CLipsync::CollectCharacterBitmaps(fileName, outList);
}

bool CLipsync::ConvertLipData(const std::string& key) {
    const std::string source = LipTimelineTextName(key);
    const std::shared_ptr<IStreamReader> text = OpenGameFile(source);
    LipTimeline timeline;
    // The text form is read directly, because LoadLipData would prefer an existing binary and the
    // conversion would then copy old data onto itself.
    if (!text || !ReadLipTimelineText(*text, timeline) || timeline.empty())
        return false;
    return WriteBeside(source, LipTimelineBinaryName(key),
                       [&](IStreamWriter& writer) { return WriteLipTimelineBinary(timeline, writer); });
}

bool CLipsync::ConvertCharacterFile(const std::string& fileName) {
    const std::shared_ptr<IStreamReader> text = OpenGameFile(fileName);
    MouthBitmaps bitmaps;
    // Read from the text alone for the same reason as in ConvertLipData.
    if (!text || !ReadCharacterText(ReadRest(*text), bitmaps))
        return false;
    return WriteBeside(fileName, CharacterBinaryName(fileName),
                       [&](IStreamWriter& writer) { return WriteCharacterBinary(bitmaps, writer); });
}

bool CLipsync::PrepareResources(const std::string& key) {
    if (key.empty() || characterFile_.empty())
        return false;
    // The timeline is converted anew on every call, whereas an existing character binary is kept
    // as it is.
    bool done = ConvertLipData(key);
    const std::shared_ptr<IFileSystem> files = Files();
    if (files && !files->Exists(CharacterBinaryName(characterFile_)))
        done = ConvertCharacterFile(characterFile_) && done;
    return done;
}

// Speaking.

bool CLipsync::SetMouthShape(MouthCode code) {
    // A shape the character has no bitmap for falls back to the closed mouth. If that is missing
    // too, the image keeps the bitmap it shows.
    auto found = bitmaps_.find(code);
    if (found == bitmaps_.end())
        found = bitmaps_.find(kClosedMouth);
    if (found == bitmaps_.end() || !mouthImage_)
        return false;
    mouthImage_->SetImage(found->second);
    return true;
}

void CLipsync::Start(const std::string& key, const std::weak_ptr<CSoundInstance>& voice) {
    // Set before the visibility update, which reads it to decide whether an auto-hiding mouth
    // appears.
    playing_ = true;
    elapsed_ = 0;
    UpdateImageVisibility();
    // The result can be ignored: a failed load leaves the timeline empty, and that is tested
    // below.
    LoadLipData(key, timeline_);
    voiceSound_ = voice;
    // An expired pointer looks the same whether there never was a voice or it has ended. This flag
    // keeps the two apart for Update.
    hasSound_ = !voice.expired();
    // Without lip data the line could never end: the mouth would stay shown and open.
    if (timeline_.empty())
        EndLine();
}

void CLipsync::EndLine() {
    // Cleared first, since the visibility update reads it. The timeline stays in place, and the
    // cleared flag alone stops Update.
    playing_ = false;
    UpdateImageVisibility();
    SetMouthShape(kClosedMouth);
}

void CLipsync::Update(float seconds) {
    CWidget::Update(seconds);
    if (!playing_ || timeline_.empty())
        return;
    // The frame clock, cut to whole milliseconds: a frame of 0.0166 s adds 16. It stands when
    // there is no voice, or when the voice does not have exactly one sound.
    elapsed_ += static_cast<std::int32_t>(seconds * 1000.0f);
    if (const std::shared_ptr<CSoundInstance> voice = voiceSound_.lock()) {
        std::vector<std::shared_ptr<ISoundLow>> sounds;
        voice->CollectSounds(sounds);
        // With a single sound its position replaces the clock, so the mouth follows the audio and
        // rounding does not add up.
        if (sounds.size() == 1 && sounds.front())
            elapsed_ = static_cast<std::int32_t>(sounds.front()->GetPosition() * 1000.0f);
    } else if (hasSound_) {
        // The line began with a voice that no longer exists, so it ends even if the timeline has
        // entries left.
        EndLine();
        return;
    }
    // The last key is the end of the line. Reading it needs at least one entry, which the test at
    // the top ensures.
    if (elapsed_ >= timeline_.rbegin()->first) {
        EndLine();
        return;
    }
    // The shape that starts next (or now) shows until its own time.
    const auto next = timeline_.lower_bound(elapsed_);
    // With keys 0, 120 and 300, an elapsed time of 50 finds the entry at 120 and shows its shape;
    // at exactly 120 that entry is still the one found, and at 121 it is the one at 300.
    SetMouthShape(next != timeline_.end() ? next->second : kClosedMouth);
}

void CLipsync::UpdateImageVisibility() {
    if (!mouthImage_)
        return;
    bool show = !autoHideIfInactive_ || playing_;
    if (!show) {
        // In the editor the mouth stays shown even when idle, so that it can be seen and placed.
        const CHierarchy* hierarchy = GetOwningHierarchy();
        show = hierarchy != nullptr && hierarchy->IsEditorMode();
    }
    // The widget's own visibility has the last say: a playing line does not bring up a hidden
    // widget.
    mouthImage_->SetVisible(IsVisible() && show);
}

void CLipsync::ApplyImageSettings() {
    if (!mouthImage_)
        return;
    mouthImage_->SetSize(GetWidth(), GetHeight());
    mouthImage_->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
}

void CLipsync::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CWidget::SetHierarchy(hierarchy);
    // The old image is removed while the member still points to it; after the assignment below
    // there would be no pointer left to remove it by.
    if (mouthImage_)
        RemoveGfxObject(mouthImage_);
    // Null if no image of this type was created, which is why the other methods test it. A new
    // image gets its size and blend mode here, but its bitmap only with the next SetMouthShape.
    mouthImage_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    ApplyImageSettings();
}

void CLipsync::OnLoaded() {
    CWidget::OnLoaded();
    // The bitmaps must be loaded before the closed mouth can be looked up in them.
    LoadCharacterFile(characterFile_, bitmaps_);
    SetMouthShape(kClosedMouth);
    ApplyImageSettings();
    UpdateImageVisibility();
}

void CLipsync::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Character File") {
        // A file that fails to load empties the map, so the call below finds nothing and the image
        // keeps its former bitmap.
        LoadCharacterFile(characterFile_, bitmaps_);
        SetMouthShape(kClosedMouth);
    } else if (name == "Alpha Blend Mode" || name == "Width" || name == "Height") {
        ApplyImageSettings();
    } else if (name == "Auto Hide If Inactive") {
        UpdateImageVisibility();
    }
}

void CLipsync::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    // Runs after the base class so that the auto-hide rule decides the image's final state.
    UpdateImageVisibility();
}

} // namespace Velto
