#pragma once
// CLipsync: a widget that moves a speaking character's mouth. Its "Character File" maps
// mouth-shape codes to bitmaps; Start loads the voice line's timeline of shapes and
// follows the voice's playing position (or the frame clock without a voice), showing
// the shape that starts next; after the last entry, or once the voice is gone, the mouth
// closes ("x") and, with "Auto Hide If Inactive", hides.
#include "widgets/lip_data.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CSoundInstance;
class IGfxImage2D;

class CLipsync : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The binary ".lipbcha" beside the file first, then the text form. False, the map
    // empty, when neither loads; names outside the game's own files are not opened.
    static bool LoadCharacterFile(const std::string& fileName, MouthBitmaps& outBitmaps);
    // key + ".lipbtex", then key + ".liptext".
    static bool LoadLipData(const std::string& key, LipTimeline& outTimeline);
    // The distinct bitmap names of a character file, appended in code order.
    static bool CollectCharacterBitmaps(const std::string& fileName, std::vector<std::string>& outList);
    // Build time: writes key + ".lipbtex" from key + ".liptext" beside it.
    static bool ConvertLipData(const std::string& key);
    // Build time: writes the ".lipbcha" of a character file beside it.
    static bool ConvertCharacterFile(const std::string& fileName);

    // Starts a voice line; the sound is the voice that speaks it, if any.
    void Start(const std::string& key, const std::weak_ptr<CSoundInstance>& voice);
    // The shape's bitmap, else the closed mouth's; false when neither exists or no image.
    bool SetMouthShape(MouthCode code);
    // Converts the line's timeline and, when missing, the character file's binary form.
    bool PrepareResources(const std::string& key);

    void Update(float seconds) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;

    bool IsPlaying() const { return playing_; }
    std::int32_t GetElapsed() const { return elapsed_; }
    const LipTimeline& GetTimeline() const { return timeline_; }
    const MouthBitmaps& GetMouthBitmaps() const { return bitmaps_; }
    const std::shared_ptr<IGfxImage2D>& GetMouthImage() const { return mouthImage_; }

private:
    void UpdateImageVisibility();
    void ApplyImageSettings();
    void EndLine();

    std::uint32_t alphaBlendMode_ = 1;
    std::string characterFile_;
    MouthBitmaps bitmaps_;
    LipTimeline timeline_;
    std::shared_ptr<IGfxImage2D> mouthImage_;
    std::int32_t elapsed_ = 0;
    bool playing_ = false;
    bool autoHideIfInactive_ = false;
    bool hasSound_ = false;
    std::weak_ptr<CSoundInstance> voiceSound_;
};

// The bitmaps a lip-sync character file shows, for the tools that list used textures.
bool CollectLipsyncTextures(const std::string& fileName, std::vector<std::string>& outList);

} // namespace Velto
