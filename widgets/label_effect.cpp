/*
 * Gives effects empty Update and Start steps, so they override only what they need.
 */
#include "widgets/label_effect.h"

namespace Velto {

void CLabelEffect::Update(CBaseLabel&, float) {}
void CLabelEffect::Start(CBaseLabel&) {}

} // namespace Velto
