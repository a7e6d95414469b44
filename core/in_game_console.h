#pragma once
// IInGameConsole: the developer console as the game reaches it. The game feeds it the frame
// time, keys and characters and the current scene hierarchy, asks whether it holds the
// keyboard and reads the command line it has taken. The program's console,
// CInGameConsoleDefaultImpl, has no front end: it is never open and never holds a command.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IHierarchy;

class IInGameConsole {
public:
    virtual ~IInGameConsole() = default;

    virtual bool IsAvailable() = 0;
    // First step of the engine core's shut-down.
    virtual void Shutdown() = 0;
    virtual void Update(float seconds) = 0;
    virtual void SetCurrentHierarchy(std::shared_ptr<IHierarchy> hierarchy) = 0;
    // While true the game's debug keys and key triggers stay quiet.
    virtual bool IsOpen() = 0;
    virtual const std::string& GetOutputText() = 0;
    // The project asks with selector 1 for the line to dispatch.
    virtual std::string GetCommandText(std::uint32_t selector) = 0;
    virtual bool HandleChar(std::int32_t character) = 0;
    virtual bool HandleKey(std::int32_t key, std::int32_t modifiers) = 0;
};

class CInGameConsoleDefaultImpl final : public IInGameConsole {
public:
    bool IsAvailable() override { return false; }
    void Shutdown() override {}
    void Update(float) override {}
    // The hierarchy is not kept.
    void SetCurrentHierarchy(std::shared_ptr<IHierarchy>) override {}
    bool IsOpen() override { return false; }
    const std::string& GetOutputText() override;
    std::string GetCommandText(std::uint32_t) override { return {}; }
    bool HandleChar(std::int32_t) override { return false; }
    bool HandleKey(std::int32_t, std::int32_t) override { return false; }
};

// The process's console, made during static initialisation; the same object on every call,
// empty only once static destruction has released it.
std::shared_ptr<IInGameConsole> GetInGameConsole();
// Puts another console in its place (tests: a console that reports itself open); null puts
// back a default one. Answers the console it replaced.
std::shared_ptr<IInGameConsole> ReplaceInGameConsole(std::shared_ptr<IInGameConsole> console);

} // namespace Velto
