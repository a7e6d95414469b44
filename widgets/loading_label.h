#pragma once
// CLoadingLabel: an animated "loading" text. Every "Time to change" seconds it shows the
// prefix followed by one more character of the progress text, then starts again.
#include "widgets/base_label.h"

#include <cstdint>
#include <string>

namespace Velto {

class CLoadingLabel : public CBaseLabel {
public:
    CLoadingLabel();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // Only the prefix as the key; the font metrics are read on first use.
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // Placed by the prefix's width alone, so the growing characters do not move the line.
    float GetLineX(std::uint32_t index) override;

    std::int32_t GetStep() const { return step_; }
    const std::string& GetShownText() const { return shownText_; }

private:
    std::string Translate(const std::string& key) const;

    std::string progressText_ = "...";
    std::string prefixText_ = "Loading";
    std::string shownText_;
    // Code points of the progress text shown after the prefix at the next change.
    std::int32_t step_ = 0;
    float timeToChange_ = 0.5f;
    float elapsed_ = 0.0f;
    // What the last step read: another progress text or language starts the cycle again.
    std::string lastProgress_;
    std::string lastLanguage_;
};

} // namespace Velto
