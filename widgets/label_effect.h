#pragma once
// CLabelEffect: an effect a label runs on its lines (the typing effect). The label owns
// it, drives it from its update and deletes it once it reports itself finished; every
// end, early or not, runs Finish first.
namespace Velto {

class CBaseLabel;

class CLabelEffect {
public:
    virtual ~CLabelEffect() = default;
    // Brings the label to the effect's final state.
    virtual void Finish(CBaseLabel& label) = 0;
    virtual bool IsFinished(CBaseLabel& label) = 0;
    virtual void Update(CBaseLabel& label, float seconds);
    virtual void Start(CBaseLabel& label);
};

} // namespace Velto
