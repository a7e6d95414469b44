#pragma once
// The project's table of named sounds that game mechanics play by name ("Close_up",
// "Item_Wrong_Use", ...): CProject_MechanicsSounds holds CMechanicsSound entries in its
// "Mechanics Sounds" group, each mapping its object name to a sound file. The first table
// that joins a hierarchy is the project's table while it lives.
#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Velto {

class CSoundInstance;

class CMechanicsSound : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    ~CMechanicsSound() override;

    // Plays "Sound File", or the sound of the last play again; true when a sound plays.
    bool Play();

    const std::shared_ptr<CSoundInstance>& GetLastSound() const { return lastSound_; }

    std::string soundFile;

private:
    std::shared_ptr<CSoundInstance> lastSound_;
};

class CProject_MechanicsSounds : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    ~CProject_MechanicsSounds() override;

    // The first entry whose name is exactly the name (case counts); false without one.
    bool Play(const std::string& name);
    // Makes sure an entry of that name exists, creating the group and the entry as needed.
    void RegisterSound(const std::string& name);

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
};

// The project's table; empty when none has joined a hierarchy or it is gone.
std::shared_ptr<CProject_MechanicsSounds> GetMechanicsSounds();
// Play on the project's table; false without one.
bool PlayMechanicsSound(const std::string& name);
// RegisterSound on the project's table; nothing without one.
void RegisterMechanicsSound(const std::string& name);

} // namespace Velto
