#pragma once
// The scene suites' fixture: a hierarchy over a null engine core with the
// hierarchy's and the scene's classes registered, and a small reflected
// target with one property of every type a track writes.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "support/null_engine_core.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velto::Test {

// Properties "Alpha", "Color.Alpha", "a", "Flag", "Label", "Offset", "Spot",
// "Tint" and "Turn"; defined in track_test.cpp.
class CAnimatedTarget : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float alpha = -1.0f;
    float colorAlpha = -1.0f;
    float a = -1.0f;
    bool flag = false;
    std::string label;
    vec2 offset{};
    vec3 spot{};
    color tint{};
    quaternion turn{};
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        ASSERT_TRUE(InitAllTypes());
        hierarchy = CreateHierarchy(false, false);
        ASSERT_TRUE(hierarchy);
    }
    void TearDown() override {
        if (hierarchy)
            hierarchy->Clear();
        hierarchy.reset();
        SetEngineCore(nullptr);
    }

    template <class T = CHierarchyObject>
    std::shared_ptr<T> Make(const std::string& className, const std::string& name,
                            const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return std::static_pointer_cast<T>(hierarchy->NewObject(name, className, parent));
    }

    std::shared_ptr<CAnimatedTarget> MakeTarget(const std::string& name = "Target") {
        return Make<CAnimatedTarget>("CTestAnimatedTarget", name);
    }

    // A track on the target's property under the parent.
    std::shared_ptr<CTrack> MakeTrack(const std::shared_ptr<CHierarchyObject>& target, const std::string& property,
                                      const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                                      const std::string& className = "CTrack") {
        auto track = Make<CTrack>(className, "Track", parent);
        track->SetTargetObject(target);
        if (const auto field = track->FindProperty("Property", ""))
            field->SetString(property);
        return track;
    }

    // A key of the class under the track at the time with the value set
    // through its registered field.
    template <class Set>
    std::shared_ptr<CKey> AddKey(const std::shared_ptr<CTrack>& track, const std::string& className, float time,
                                 std::int32_t mode, const std::string& field, Set set) {
        auto key = Make<CKey>(className, "Key", track);
        key->SetTimeOffset(time);
        key->SetBlendMode(mode);
        if (!field.empty())
            set(*key->FindProperty(field, ""));
        return key;
    }

    std::shared_ptr<CKey> AddFloatKey(const std::shared_ptr<CTrack>& track, float time, float value,
                                      std::int32_t mode = kBlendLinear) {
        return AddKey(track, "CKeyFloat", time, mode, "Position", [value](IProperty& p) { p.SetFloat(value); });
    }

    NullEngineCore core;
    std::shared_ptr<CHierarchy> hierarchy;
};

} // namespace Velto::Test
