#pragma once
// Reflected classes with real function and trigger definitions: a source of
// events and targets whose registered functions record their calls.
#include "reflection/class_registration.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/trigger_def.h"
#include "reflection_test_support.h"

#include <functional>
#include <memory>
#include <string>

namespace Velto::Test {

// Events "OnClick" (no argument), "OnToggled" (bool), "OnPoint" (vec2),
// "OnDrag" (drag gesture record), "OnOther" and "OnLast" (no argument).
class CEventSource : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
};

class CEventTarget : public CRttiClass {
    VELTO_TEST_CLASS_BODY();

public:
    int calls = 0;
    int pingCalls = 0;
    std::string lastCall;
    std::shared_ptr<CRttiClass> lastSender;
    bool lastFlag = false;
    vec2 lastPoint{};
    int lastInt = 0;
    float lastFloat = 0.0f;
    std::string lastText;
    std::shared_ptr<CEventSource> lastSource;
    // Run inside Ping: the re-entrant cases.
    std::function<void()> onPing;

    void Ping() {
        Record("Ping");
        ++pingCalls;
        if (onPing)
            onPing();
    }
    void PingWithInfo(const SEventCallInfo& info) {
        Record("PingWithInfo");
        lastSender = info.sender;
    }
    void ToggleNone() { Record("ToggleNone"); }
    void ToggleFlag(bool flag) {
        Record("ToggleFlag");
        lastFlag = flag;
    }
    void SetPoint(vec2 point) {
        Record("SetPoint");
        lastPoint = point;
    }
    void UseInt(int value) {
        Record("UseInt");
        lastInt = value;
    }
    void UseSource(std::shared_ptr<CEventSource> source) {
        Record("UseSource");
        lastSource = std::move(source);
    }
    bool IsReady() {
        Record("IsReady");
        return true;
    }
    float GetLevel() const { return 2.5f; }
    void Drag(SDragGestureEventInfo*) { Record("Drag"); }
    // Console functions.
    void SetFloat(float value) {
        Record("SetFloat");
        lastFloat = value;
    }
    void SetText(const char* text) {
        Record("SetText");
        lastText = text;
    }
    void SetString(const std::string& text) {
        Record("SetString");
        lastText = text;
    }
    void SetPair(int value, const std::string& text) {
        Record("SetPair");
        lastInt = value;
        lastText = text;
    }

private:
    void Record(const char* name) {
        ++calls;
        lastCall = name;
    }
};

class CEventTargetDerived : public CEventTarget {
    VELTO_TEST_CLASS_BODY();
};

class CUnrelatedObject : public CRttiClass {
    VELTO_TEST_CLASS_BODY();

public:
    void Ping() {}
};

// Made by class, given a fresh GUID and entered in the GUID registry.
template <class T>
std::shared_ptr<T> MakeRegistered(KYVE_GUID guid = CreateGuid()) {
    const std::shared_ptr<CRttiClass> object = T::StaticClassInfo()->CreateInstance(guid, "");
    RegisterObjectGuid(object);
    return std::static_pointer_cast<T>(object);
}

} // namespace Velto::Test
