#pragma once
// CProject_SongLink: a playlist's entry, naming a song and its weight in random picks.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CProject_Song;

class CProject_SongLink : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float GetWeight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    // Empty when the song does not resolve.
    std::shared_ptr<CProject_Song> GetSong() const;
    void SetSong(const std::shared_ptr<CProject_Song>& song);

private:
    float weight_ = 1.0f;
    reference_ptr<CProject_Song> song_;
};

} // namespace Velto
