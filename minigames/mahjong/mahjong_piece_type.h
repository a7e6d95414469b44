#pragma once
// CMahjongPieceType: one kind of mahjong tile. Its faces pair with each other, it may stand for
// hidden-object items or for the locked final pair, and all its pieces share one hit map.
// Ticking "Generate hitmap" builds that hit map from one of its pictures and names it in
// "Hitmap file"; the flag is a one-shot command and reads false again at once.
#include "hierarchy/hierarchy_object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

class CMahjongPieceType : public CHierarchyObject {
public:
    static constexpr const char* kGenerateField = "Generate hitmap";
    static constexpr const char* kGenerationGroup = "Hitmap Generation";

    CMahjongPieceType();
    ~CMahjongPieceType() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // The faces in turn, starting again after the last; empty for a type without faces.
    std::string NextTexture();
    // Exact, case-sensitive comparison of whole names.
    bool FindTexture(const std::string& name) const;

    const std::vector<std::string>& GetTextures() const { return textures_; }
    void SetTextures(std::vector<std::string> textures) { textures_ = std::move(textures); }
    bool IsHOItem() const { return hoItem_; }
    bool IsSpecialFinalItem() const { return specialFinal_; }
    void SetKind(bool hoItem, bool specialFinal) {
        hoItem_ = hoItem;
        specialFinal_ = specialFinal;
    }
    const std::string& GetHitmapFile() const { return hitmapFile_; }
    bool IsGenerateRequested() const { return generate_; }

private:
    void GenerateHitmap();

    std::vector<std::string> textures_;
    bool hoItem_ = false;
    bool specialFinal_ = false;
    std::string hitmapFile_;
    bool generate_ = false;
    std::int32_t quality_ = 0;
    std::string generationBase_;
    std::size_t nextTexture_ = 0;
};

} // namespace Velto
