#pragma once
// CLettersMinigame: a two-stage placement board on the game's item boxes. Each letter is an
// item (CLetterItem), each place a box (CLetterItemBox); the player moves letters with the
// ordinary item and box behaviour and the minigame only watches. Stage one is won when every
// letter sits in a box and each normal box that names a letter holds it; then the special
// boxes open and the normal ones close, and stage two is won the same way on the special ones.
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "minigames/framework/base_minigame.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class CPanel;

class CLetterItem : public CItem {
public:
    CLetterItem();
    ~CLetterItem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A letter box's good pattern names the letter by its special name.
    void CollectPatternNames(std::vector<std::string>& outNames) const override {
        CItem::CollectPatternNames(outNames);
        outNames.push_back(specialName);
    }
    void SetIconImage(const std::string& name) { icon_ = name; }
    const std::string& GetIconImage() const { return icon_; }

    std::string secondTextureName;
    std::string specialName;
};

class CLetterItemBox : public CItemBox {
public:
    CLetterItemBox();
    ~CLetterItemBox() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override;
    void ItemReturnedToMap() override;
    // Shows the letter's stage icon and its texture in the display panel before answering.
    bool AcceptsItem(const std::shared_ptr<CItem>& item) const override;

    // The inserted item as a letter, or empty.
    std::shared_ptr<CLetterItem> GetLetter() const;
    // Holds a letter whose "Special Name" is exactly the box's target.
    bool HoldsOwnLetter() const;
    bool IsLetterInFlight() const;

    bool specialBox = false;
    reference_ptr<CPanel> letterDisplayPanel;

private:
    void FireLetterEvents(const char* second);
};

class CLettersMinigame : public CBaseMinigame {
public:
    CLettersMinigame();
    ~CLettersMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    void Finish() override;
    // Gathers the letters and the boxes of the whole tree.
    void InitMinigame() override;
    // Opens the boxes of the current stage.
    void BuildBoard() override;
    void Solve() override;

    // The win check of one frame; true when it completed a stage.
    bool CheckStage();
    void OpenStage(bool special);

    const std::vector<std::weak_ptr<CLetterItemBox>>& GetBoxes() const { return boxes_; }
    const std::vector<std::weak_ptr<CLetterItem>>& GetLetters() const { return letters_; }

    bool firstPartCompleted = false;

private:
    std::vector<std::weak_ptr<CLetterItemBox>> boxes_;
    std::vector<std::weak_ptr<CLetterItem>> letters_;
};

} // namespace Velto
