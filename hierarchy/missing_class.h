#pragma once
// The one place a hierarchy turns a class name into an object. A name the
// class registry does not know (a file from another program build) yields
// nothing and a "Missing class" message to the editor-mode listener.
#include "core/kyve_guid.h"

#include <memory>
#include <string>

namespace Velto {

class CHierarchy;
class CHierarchyObject;

// Kind of the editor message the report sends.
constexpr int kMissingClassMessageKind = 1;

// The message text for a class and an object name, joined exactly as the
// editor has always shown it.
std::string MakeMissingClassText(const std::string& className, const std::string& objectName);

// The path an object of that name has, or would have, under the parent (none: the name alone).
std::string PathOfChild(const CHierarchyObject* parent, const std::string& name);
// The maker's warning for an object a load leaves out as its class is not registered: the
// place in the data ("<file>:<line>", empty for none), then the path the object would have had.
void WarnOfMissingClass(const std::string& place, const std::string& path, const std::string& className);

// Created through CHierarchy::CreateObject when the class is registered
// (old names resolve to their replacements); otherwise empty, after the
// message, with nothing registered or attached.
std::shared_ptr<CHierarchyObject> ReportMissingClass(CHierarchy& hierarchy, const KYVE_GUID& guid,
                                                     const std::string& name, const std::string& className,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     bool createdWhileLoading);

} // namespace Velto
