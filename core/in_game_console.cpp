#include "core/in_game_console.h"

#include <utility>

namespace Velto {

namespace {

// The owner and the handle that GetInGameConsole locks; at exit the handle goes first.
struct ConsoleHolder {
    std::shared_ptr<IInGameConsole> owner;
    std::weak_ptr<IInGameConsole> handle;

    ConsoleHolder() : owner(std::make_shared<CInGameConsoleDefaultImpl>()), handle(owner) {}
    ~ConsoleHolder() {
        handle.reset();
        owner.reset();
    }
};

ConsoleHolder& Holder() {
    static ConsoleHolder holder;
    return holder;
}

[[maybe_unused]] const bool consoleMade = (Holder(), true);

} // namespace

const std::string& CInGameConsoleDefaultImpl::GetOutputText() {
    static const std::string empty;
    return empty;
}

std::shared_ptr<IInGameConsole> GetInGameConsole() { return Holder().handle.lock(); }

std::shared_ptr<IInGameConsole> ReplaceInGameConsole(std::shared_ptr<IInGameConsole> console) {
    ConsoleHolder& holder = Holder();
    std::shared_ptr<IInGameConsole> previous = std::move(holder.owner);
    holder.owner = console ? std::move(console) : std::make_shared<CInGameConsoleDefaultImpl>();
    holder.handle = holder.owner;
    return previous;
}

} // namespace Velto
