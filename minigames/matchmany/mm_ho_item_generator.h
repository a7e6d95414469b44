#pragma once
// CMMHOItemGenerator: the bar beside the match-many board that fills with time and with every
// destroyed object no power explosion counted. When full it asks the board for a pick item,
// as long as the hidden-object instance has more items left than the generation tiles can
// already give and the board's limit of pick items allows one more.
#include "reflection/reference_ptr.h"
#include "widgets/progress_bar.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CMatchManyMinigame;
class CMMObject;
class CScenario;

class CMMHOItemGenerator : public CProgressBar {
public:
    CMMHOItemGenerator();
    ~CMMHOItemGenerator() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // The fill is not stored; a restored bar takes it back from its value.
    void OnLoaded() override;
    // One more for the object, frozen or not.
    void OnObjectDestroyed(const std::shared_ptr<CMMObject>& object);
    // The fill and the bar both to the value (the board empties them).
    void SetFill(float fill);
    float GetFill() const { return fill_; }
    std::int32_t GetNumberToGenerate() const { return numberToGenerate_; }
    float GetAutofillScale() const { return autofillScale_; }
    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;

private:
    // The spawn rule when full, then the bar and the progress scenario.
    void AfterFill();

    std::int32_t numberToGenerate_ = 500;
    float autofillScale_ = 2.0f;
    reference_ptr<CScenario> onFullScenario_;
    reference_ptr<CScenario> progressScenario_;
    reference_ptr<CScenario> emptyingScenario_;
    float fill_ = 0.0f;
    mutable std::weak_ptr<CMatchManyMinigame> minigame_;
};

} // namespace Velto
