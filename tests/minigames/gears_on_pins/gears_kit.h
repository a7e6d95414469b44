#pragma once
// The gears-on-pins suites' kit: the minigame kit with a scene whose camera shows its reference
// size (screen and scene units agree), a touch-settable input, a renderer that records debug
// lines, and helpers that put gears on pins of either variant's board.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "minigames/gears_on_pins/change_gear_locked_action.h"
#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gear_put_down_area.h"
#include "minigames/gears_on_pins/gears_minigame.h"
#include "reflection/field_property.h"
#include "scene/base_scene_2d.h"
#include "support/fake_input.h"
#include "support/gfx_doubles.h"

#include <cmath>
#include <string>

namespace Velto::Test {

inline constexpr float kGearsDegree = 3.14159265358979f / 180.0f;

inline void RegisterGearsOnPinsTestClasses() {
    for (const auto& info :
         {CGear2Object::StaticClassInfo(), CGears2Minigame::StaticClassInfo(), CGear2Pin::StaticClassInfo(),
          CGear2PutDownArea::StaticClassInfo(), CGears2MGChangeGearLockedAction::StaticClassInfo(),
          CGears3Object::StaticClassInfo(), CGears3Minigame::StaticClassInfo(), CGears3Pin::StaticClassInfo(),
          CGears3PutDownArea::StaticClassInfo(), CGears3MGChangeGearLockedAction::StaticClassInfo(),
          CBaseScene2D::StaticClassInfo()})
        ASSERT_TRUE(info);
}

inline void SetGearsText(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                         const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
}

inline std::string GearsText(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
    const auto property = object->FindProperty(field, "");
    return property ? property->GetText() : std::string("missing");
}

// Appends to the board's "Finish Gears" the reference of that GUID.
inline void AddFinishGuid(const std::shared_ptr<CHierarchyObject>& board, const KYVE_GUID& guid) {
    const auto field = board->GetClassTypeInfo()->FindField("Finish Gears");
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->AppendFromString(static_cast<void*>(board.get()), FormatGuid(guid)));
}
inline void AddFinishGear(const std::shared_ptr<CHierarchyObject>& board,
                          const std::shared_ptr<CHierarchyObject>& gear) {
    AddFinishGuid(board, gear->GetGuid());
}

class GearsKit : public MinigameKit {
protected:
    void SetUp() override {
        RegisterGearsOnPinsTestClasses();
        MinigameKit::SetUp();
        core.input = input;
        core.renderer = renderer;
        scene = Make<CBaseScene2D>("Scene");
        scene->SetCameraPosition({0.0f, 0.0f});
        scene->SetCameraSize(scene->GetReferenceSize());
    }

    template <class Board>
    std::shared_ptr<Board> MakeBoard(const std::string& name = "Board") {
        auto board = Make<Board>(name, scene);
        LogEvent(board, "OnFinished");
        return board;
    }
    // A gear of that radius (its size twice it) at the point, on a pin of its own there unless
    // told otherwise.
    template <class Board>
    std::shared_ptr<typename Board::Gear> AddGear(const std::shared_ptr<Board>& board, const std::string& name,
                                                  vec2 at, float radius, bool onPin = true) {
        using Gear = typename Board::Gear;
        using Pin = typename Board::Pin;
        if (onPin) {
            auto pin = Make<Pin>(name + " pin", board);
            pin->SetPosition(at);
            LogEvent(pin, "OnGearAttached")->label = name + " attached";
            LogEvent(pin, "OnGearDetached")->label = name + " detached";
        }
        auto gear = Make<Gear>(name, board);
        gear->SetWidth(2.0f * radius);
        gear->SetHeight(2.0f * radius);
        gear->SetPosition(at);
        return gear;
    }
    template <class Gear>
    static void Drive(const std::shared_ptr<Gear>& gear, float speed) {
        gear->SetGearLocked(true);
        gear->SetRotationSpeed(speed);
    }
    // As a load leaves a board, then the start.
    template <class Board>
    void LoadAndStart(const std::shared_ptr<Board>& board) {
        board->OnLoaded();
        board->Activate();
        ASSERT_TRUE(board->IsActive());
    }

    // The log's lines of the boards' "OnFinished" and the pins' events, taken.
    GameKitLog TakeEvents() {
        GameKitLog events;
        const auto endsWith = [](const std::string& line, const std::string& end) {
            return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
        };
        for (const std::string& line : TakeLog())
            if (line == "OnFinished" || endsWith(line, " attached") || endsWith(line, " detached"))
                events.push_back(line);
        return events;
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<StubGfxRenderer> renderer = std::make_shared<StubGfxRenderer>();
    std::shared_ptr<CBaseScene2D> scene;
};

} // namespace Velto::Test
