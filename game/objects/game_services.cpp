/*
 * Keeps one raw pointer per game service in a single shared struct, and each getter and setter
 * pair reads or overwrites one slot of it. A setter neither deletes nor notifies the service it
 * replaces, so ownership stays with whoever installed it, and passing null empties the slot.
 * Nothing here checks or locks, so a caller has to test the returned pointer itself.
 */
#include "game/objects/game_services.h"
#include "game/objects/mosaic_service.h"

namespace Velto {
namespace {

// Main thread only, like every caller.
struct SGameServices {
    IGameHud* hud = nullptr;
    IHintService* hints = nullptr;
    ICommentService* comments = nullptr;
    IUsedItemService* usedItem = nullptr;
    IParticleEffectService* particles = nullptr;
    IInventoryService* inventory = nullptr;
    IMosaicService* mosaic = nullptr;
    IHighlightSpotService* highlightSpot = nullptr;
};

SGameServices& Services() {
    // Built on the first call from anywhere, so a service that installs itself during another
    // source file's static initialisation still finds its slots ready.
    static SGameServices services;
    return services;
}

} // namespace

IGameHud* GetGameHud() { return Services().hud; }
void SetGameHud(IGameHud* hud) { Services().hud = hud; }
IHintService* GetHintService() { return Services().hints; }
void SetHintService(IHintService* service) { Services().hints = service; }
ICommentService* GetCommentService() { return Services().comments; }
void SetCommentService(ICommentService* service) { Services().comments = service; }
IUsedItemService* GetUsedItemService() { return Services().usedItem; }
void SetUsedItemService(IUsedItemService* service) { Services().usedItem = service; }
IParticleEffectService* GetParticleEffectService() { return Services().particles; }
void SetParticleEffectService(IParticleEffectService* service) { Services().particles = service; }
IHighlightSpotService* GetHighlightSpotService() { return Services().highlightSpot; }
void SetHighlightSpotService(IHighlightSpotService* service) { Services().highlightSpot = service; }
IInventoryService* GetInventoryService() { return Services().inventory; }
void SetInventoryService(IInventoryService* service) { Services().inventory = service; }
IMosaicService* GetMosaicService() { return Services().mosaic; }
void SetMosaicService(IMosaicService* service) { Services().mosaic = service; }

} // namespace Velto
