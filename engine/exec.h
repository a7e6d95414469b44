#pragma once
// exec: the engine's main console command set (object-tree navigation, saving, scene jumps,
// the language, debug switches, exit). Its commands are free functions registered as
// console-callable functions of the class; nothing makes objects of it.
#include <cstdint>
#include <memory>

#include "reflection/rtti_class.h"

namespace Velto {

// The command sets cannot be made by name and stay out of the editor's class lists.
constexpr std::uint32_t kConsoleSetClassFlags = 0x01 | 0x04 | 0x08;

class exec : public CRttiClass {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // "cd": "..." selects none, ".." the parent, a GUID text that object, else the child of
    // that name under the current object (or under the current scene's root).
    static void Cd(const char* text);
    // "cdm": the object under the pointer.
    static void CdUnderPointer();
    // "ls": walks the current object's subtree (or the scene root's) to the depth; no output.
    static void List();
    static void ListToDepth(std::int32_t depth);
    static void SaveGame();
    // "map": the jump to the scene whose cheat name it is.
    static void Map(const char* name);
    static void Language(const char* language);
    static void Memory();
    static void Help();
    // "debug": bits 0 to 3 all set, or all cleared when they were all set.
    static void Debug();
    // "helpers": bits 0 and 1 set, or bit 1 cleared when both were set.
    static void Helpers();
    static void Exit();
    static void AchievementLog();
    // "gach", and "gain achievements".
    static void GainAchievements();
    static void Gain(const char* what);
};

} // namespace Velto
