#pragma once
// The dice: clicking an unlocked die turns it to its next side (a list of textures, the value
// is the side shown); each sum plate names two dice and a sum and shows its good texture
// while their values add up to it. Every plate holding finishes the minigame.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CDiceObject : public CPanel {
public:
    CDiceObject();
    ~CDiceObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    std::uint32_t GetValue() const { return value_; }
    // Takes the skip value and shows its side.
    void ShowSkipValue();

private:
    void ShowValue();

    std::vector<std::string> textures_;
    std::uint32_t skipValue_ = 0;
    std::uint32_t value_ = 0;
    bool locked_ = false;
};

class CDiceLink : public CPanel {
public:
    CDiceLink();
    ~CDiceLink() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    // False, the texture unchanged, while a die does not resolve.
    bool CheckSum();

private:
    std::string badTexture_;
    std::string goodTexture_;
    reference_ptr<CDiceObject> firstDice_;
    reference_ptr<CDiceObject> secondDice_;
    std::uint32_t sum_ = 0;
};

class CDiceMinigame : public CBaseMinigame {
public:
    CDiceMinigame();
    ~CDiceMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void InitMinigame() override;
    void Update(float seconds) override;
    void Solve() override;
    void Finish() override;

    std::size_t GetLinkCount() const { return links_.size(); }
    std::size_t GetDiceCount() const { return dice_.size(); }

private:
    bool CheckLinks();

    std::vector<std::weak_ptr<CDiceLink>> links_;
    std::vector<std::weak_ptr<CDiceObject>> dice_;
};

} // namespace Velto
