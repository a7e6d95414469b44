#pragma once
// CDiaryMapObjective: a marker on a map that shows only while something is left to do in the
// scenes it names. Each time its parent (the map) becomes visible it asks the hint service
// about the loaded scene of each node of "Hierarchies"; the last answer decides. In playing
// modes 2 and 3 it stays hidden.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <vector>

namespace Velto {

class CProject_Hierarchy;

class CDiaryMapObjective : public CPanel {
public:
    CDiaryMapObjective();
    ~CDiaryMapObjective() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Refresh();

    void Update(float seconds) override;
    // A stored "Hierarchy" is the list's first form.
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;

    std::vector<reference_ptr<CProject_Hierarchy>> hierarchies;

private:
    bool parentWasVisible_ = false;
};

} // namespace Velto
