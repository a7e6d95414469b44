#pragma once
// The class registry: every type description of the program by name, the
// class forest numbered for two-comparison kind tests, and the interned
// function signatures.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Velto {

class CClassTypeInfo;
class CFunctionType;
class CTypeInfo;
struct TypeRef;

// A class by name, also under its old names (the alias table).
std::shared_ptr<CClassTypeInfo> FindClass(std::string_view name);
// The same, for making an object of it: told as a creation by name, not as a look-up.
std::shared_ptr<CClassTypeInfo> FindClassToMake(std::string_view name);
// Raised on every change of the class map: a description looked up while it
// stays the same may be kept as a plain pointer.
std::uint64_t GetClassMapGeneration();
// Any registered type by its exact name.
std::shared_ptr<CTypeInfo> FindType(std::string_view name);

bool RegisterType(const std::shared_ptr<CTypeInfo>& type);
bool UnregisterType(const std::shared_ptr<CTypeInfo>& type);
// Registers, numbers and initialises every description not yet registered;
// false when one was refused. The same classes always register in the same
// order (by name), and each class is initialised after its base.
bool InitAllTypes();

// The interned signature; empty for more than ten arguments or a type that
// does not resolve. Safe from any thread.
std::shared_ptr<CFunctionType> GetFunctionType(const TypeRef& returnType, const TypeRef* arguments, int count);

// Classes whose created (live) count is not zero, highest first.
// Every registered class, in registration order.
std::vector<std::shared_ptr<CClassTypeInfo>> ListAllClasses();
std::vector<std::shared_ptr<CClassTypeInfo>> ListClassesByCreated();
std::vector<std::shared_ptr<CClassTypeInfo>> ListClassesByLive();

// Constructs the registry if static initialisation has not yet; class holders
// call it so that the registry outlives them.
void EnsureRttiSystem();

} // namespace Velto
