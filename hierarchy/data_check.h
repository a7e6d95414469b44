#pragma once
// What a tree's objects name outside themselves, checked for the maker: an object reference
// that finds no object, a sound file or a scene file the game's files lack, a text key the
// texts lack. The game runs the check on a
// tree's first activation, while something listens to its warnings, over the objects read
// from the maker's text files; the reports tool runs its parts over the whole game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_guid.h"

namespace Velto {

class CClassField;
class CClassTypeInfo;
class CHierarchyObject;
class CHierarchyObject2D;

// Each object the object names by GUID, with what names it: a field's reference (the field's
// name) or a trigger's connection (the trigger's name); null GUIDs left out.
void ForEachObjectReference(const CHierarchyObject& object,
                            const std::function<void(const std::string& by, const KYVE_GUID& guid)>& visit);
// The warning for a reference that finds no object; the place is DataPlaceOf the object that
// holds it.
void WarnOfMissingTarget(const std::string& place, const std::string& by, const KYVE_GUID& guid);
// The warning for a sound file the game's files lack; by is what names it ("\"<field>\"", or
// the class's code).
void WarnOfMissingSound(const std::string& place, const std::string& by, const std::string& name);
// A warning for each sound file that a file field of the object names and the game's files lack.
void WarnOfMissingSounds(const CHierarchyObject& object);
// Each sound a field of the object names (each element of a list), as the tools that list a
// game's sounds read the fields: one marked as naming a sound, or a file field whose filter or
// value is a sound script's. The field's PlaysSoundFiles tells the road its class plays it by.
void ForEachNamedSound(const CHierarchyObject& object,
                       const std::function<void(const CClassField& field, const std::string& name)>& visit);
// A warning for each audio file (".wav", ".ogg") named by a field whose class plays sound
// scripts only: it is read as a broken script, and nothing is heard.
void WarnOfAudioFilesForScripts(const CHierarchyObject& object);
// Whether the field's value is a text key the game shows: its editor kind, or the class's mark.
bool FieldNamesTextKey(const CClassField& field);
// Each text key a field of the object shows (FieldNamesTextKey): each element of a list that
// holds one, or the one value, empty where it has none.
void ForEachTextKey(const CHierarchyObject& object,
                    const std::function<void(const CClassField& field, const std::string& key)>& visit);
// The warning for a text key the texts lack; by is what names it, as for a sound.
void WarnOfMissingText(const std::string& place, const std::string& by, const std::string& key);
// A warning for each text key a field of the object shows that the texts lack. The game runs it
// as the object is read from its text, before the code puts its own texts into such fields.
void WarnOfMissingTexts(const CHierarchyObject& object);
// Whether the game's files hold the scene, as its text or its binary form.
bool SceneFileExists(const std::string& name);
// A warning for each scene file ("*.kyvemap") that a file field of the object names and the
// game's files lack; the project's nodes are checked as the project loads.
void WarnOfMissingSceneFiles(const CHierarchyObject& object);
// Whether anything in the object's tree calls the function of the object: a trigger's
// connection, or an object whose "Object" names it and whose "Function" is the function (a
// call action).
bool TreeCallsFunction(const CHierarchyObject& target, const std::string& function);
// Each function a field of the object names for another object to run, with the object: a call
// action's "Function" on its "Object"; empty names and targets left out.
void ForEachNamedFunction(const CHierarchyObject& object,
                          const std::function<void(const std::string& by, const KYVE_GUID& target,
                                                   const std::string& function)>& visit);
// Whether the class registers a script-callable function of the name that takes nothing, as a
// call action binds it.
bool ClassCallsFunction(const CClassTypeInfo& target, const std::string& function);
// The warning for a function the target's class lacks; by is the field that names it.
void WarnOfMissingFunction(const std::string& place, const std::string& by, const std::string& function,
                           const CClassTypeInfo& target);
// A warning for each function the object names that the class of its target, where that is
// loaded, lacks.
void WarnOfMissingFunctions(const CHierarchyObject& object);
// A warning for each action under the object whose name is joined to no event or group of the
// object's class ("OnHoFinished_Show" under a class that has no "OnHoFinished"): it never runs.
void WarnOfActionsForNoEvent(const CHierarchyObject& object);
// Whether the object's box lies wholly outside the 1024 x 768 screen, where no click reaches it;
// the box's corners "x,y to x,y" in outBox when it does.
bool LiesWhollyOffScreen(const CHierarchyObject2D& object, std::string& outBox);
// Whether a scene file the game's project loads names the GUID in a property or a trigger's
// connection; true when the game's files are not there to tell.
bool GameDataNamesGuid(const KYVE_GUID& guid);
// The scene files the game's project loads (its nodes' "Filename"s), which a reference into a
// scene not loaded yet must lie in; until the project sets them, every scene file counts.
void SetProjectSceneFiles(const std::vector<std::string>& names);
// The checks over the objects of the subtree read from a text file; references are looked up
// where the game looks them up.
void CheckNamedData(const CHierarchyObject& root);

// While a start loads trees in the background, a tree's reference may name an object of one not
// there yet: a hold defers the checks of the trees activated meanwhile to its end.
class CDataCheckHold {
public:
    CDataCheckHold();
    ~CDataCheckHold();
    CDataCheckHold(const CDataCheckHold&) = delete;
    CDataCheckHold& operator=(const CDataCheckHold&) = delete;
    // For a start given up: the trees waiting are not checked at the end.
    void Abandon() { check_ = false; }

private:
    bool check_ = true;
};
// CheckNamedData of the subtree now, or at the end of the holds when one is on.
void CheckNamedDataWhenLoaded(const std::shared_ptr<CHierarchyObject>& root);

} // namespace Velto
