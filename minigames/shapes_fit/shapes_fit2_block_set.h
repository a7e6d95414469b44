#pragma once
// CShapesFit2BlockSet: a list of blocks of the second shapes-fit puzzle that fires its own
// events when all of them come to lie at their authored places, and when that stops.
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Velto {

class CShapesFit2Block;

class CShapesFit2BlockSet : public CMinigameObject {
public:
    CShapesFit2BlockSet();
    ~CShapesFit2BlockSet() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Nothing for an empty list; an entry that names no block counts as not on target.
    void UpdateState();

    const std::vector<reference_ptr<CShapesFit2Block>>& GetBlocks() const { return blocks_; }
    bool IsValid() const { return valid_; }

private:
    std::vector<reference_ptr<CShapesFit2Block>> blocks_;
    bool valid_ = false;
};

} // namespace Velto
