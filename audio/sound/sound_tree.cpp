/*
 * Runs a tree of sounds: containers decide when and which children play, and samples at the leaves
 * pass the work to their files. Play on a container only fills its queue of actions; Update runs
 * the front action and drops it when done, so a container starts its children in an Update, not in
 * Play itself. Volume, pitch and pan travel down as multipliers and offsets that a node combines
 * with its own levels, while fade and end times pass down until a node has its own. Trees are
 * built from XML or from one file name, and cloning gives a separate tree with nothing queued.
 */
#include "audio/sound/sound_tree.h"

#include "audio/sound/sample_file.h"
#include "audio/sound/sound_log.h"
#include "core/random.h"
#include "core/value_text.h"
#include "io/xml_node.h"

#include <algorithm>
#include <cstdio>

namespace Velto {

// The steps of one play of a container; the front one of the queue runs.
class CSoundAction {
public:
    virtual ~CSoundAction() = default;
    // True while the action runs.
    virtual bool Update(float seconds) = 0;
    // A play step whose sounds have been started.
    virtual bool IsRunningPlayStep() const { return false; }
};

// A change that goes on over time beside the action queue. Update returns false once it is
// finished, and the container then removes it.
class CSoundModifier {
public:
    virtual ~CSoundModifier() = default;
    virtual bool Update(float seconds) = 0;
    virtual int GetKind() const = 0;
};

namespace {

// The kind decides what a new ramp replaces: a second fade ousts the first, while a fade and a pan
// move can run side by side.
constexpr int kFadeKind = 0;
constexpr int kMovePanKind = 1;

float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

class CSoundActionWait final : public CSoundAction {
public:
    explicit CSoundActionWait(float seconds) : remaining_(seconds) {}
    bool Update(float seconds) override {
        // Time left over when the wait ends is not passed on to the next action. A wait of 0.5
        // stepped by 0.2 ends on the third call, with remaining_ at about -0.1.
        remaining_ -= seconds;
        return remaining_ > 0.0f;
    }

private:
    float remaining_;
};

// Starts the container's children on its first Update and then lasts as long as one of them plays.
// The start has to be delayed this way because the step may be queued behind a wait.
class CSoundActionPlay final : public CSoundAction {
public:
    explicit CSoundActionPlay(CSoundContainer* container) : container_(container) {}
    bool Update(float seconds) override {
        if (!started_) {
            // Set before the call, so the children are started once per step however many updates
            // follow, and IsRunningPlayStep is already true while they start.
            started_ = true;
            container_->ExecutePlay();
        }
        return container_->UpdateChildren(seconds);
    }
    bool IsRunningPlayStep() const override { return started_; }

private:
    // Not owned: the action sits in this container's own queue, and cloning does not copy the
    // queue, so the pointer never leads to another tree.
    CSoundContainer* container_;
    bool started_ = false;
};

// Moves the container's volume (kind 0) or pan (kind 1) to the target over the duration.
class CSoundModifierRamp final : public CSoundModifier {
public:
    CSoundModifierRamp(CSoundContainer* container, int kind, float start, float target, float seconds)
        : container_(container), kind_(kind), remaining_(seconds), duration_(seconds), target_(target),
          start_(start) {}
    bool Update(float seconds) override {
        remaining_ -= seconds;
        // The value is worked out from the start and the elapsed share, not added up step by step,
        // so rounding does not pile up. With start 1, target 0 and duration 2, after 0.5 seconds t
        // is 0.25 and the value 0.75. The duration must be above zero, which FadeVolume and
        // MovePan check before they make a ramp.
        const float t = (duration_ - remaining_) / duration_;
        const float value = start_ + t * (target_ - start_);
        if (kind_ == kFadeKind)
            container_->SetVolume(value);
        else
            container_->SetPan(value);
        return remaining_ > 0.0f;
    }
    int GetKind() const override { return kind_; }

private:
    CSoundContainer* container_;
    int kind_;
    float remaining_;
    float duration_;
    float target_;
    float start_;
};

// Equal bounds give exactly that value whatever is drawn, which is how a fixed delay works. With 1
// and 3, a draw of 0.25 gives 1.5.
float DrawBetween(float low, float high) { return low + (high - low) * SoundRandomUnitFloat(); }

float FloatAttribute(const IXMLNode& element, const char* name, float fallback) {
    return element.HasAttribute(name) ? CStrToFloat(element.GetAttribute(name)) : fallback;
}

bool BoolAttribute(const IXMLNode& element, const char* name) {
    return element.HasAttribute(name) && CStrToBool(element.GetAttribute(name));
}

// Returns null for a null or unknown name. CSoundInstance is not among the names, so a root cannot
// be read as a child of another container.
std::shared_ptr<CContainerContent> MakeNode(const char* name) {
    const std::string type = name ? name : "";
    if (type == "CSoundContainer")
        return std::make_shared<CSoundContainer>();
    if (type == "CRandomContainer")
        return std::make_shared<CRandomContainer>();
    if (type == "CSequenceContainer")
        return std::make_shared<CSequenceContainer>();
    if (type == "CSample")
        return std::make_shared<CSample>();
    return nullptr;
}

} // namespace

// ---- common node ----

void CContainerContent::ReadCommonAttributes(const IXMLNode& element) {
    pan_ = FloatAttribute(element, "Pan", 0.0f);
    pitch_ = FloatAttribute(element, "Pitch", 1.0f);
    volume_ = FloatAttribute(element, "Volume", 1.0f);
    weight_ = element.HasAttribute("Weight") ? CStrToInt(element.GetAttribute("Weight")) : 1;
    looped_ = BoolAttribute(element, "Looped");
    // The Given flags record that the node names the time itself; the setters then ignore what the
    // parent passes down. Without the attribute the current value stays as the fallback.
    fadeInGiven_ = element.HasAttribute("FadeInTime");
    fadeInTime_ = FloatAttribute(element, "FadeInTime", fadeInTime_);
    fadeOutGiven_ = element.HasAttribute("FadeOutTime");
    fadeOutTime_ = FloatAttribute(element, "FadeOutTime", fadeOutTime_);
    forcedEndGiven_ = element.HasAttribute("ForcedEndTime");
    forcedEndTime_ = FloatAttribute(element, "ForcedEndTime", forcedEndTime_);
}

void CContainerContent::WriteCommonAttributes(IXMLNode& element) const {
    element.SetAttribute("Pan", FloatToString(pan_));
    element.SetAttribute("Pitch", FloatToString(pitch_));
    element.SetAttribute("Volume", FloatToString(volume_));
    element.SetAttribute("Weight", IntToString(weight_));
    element.SetAttribute("Looped", BoolToString(looped_));
}

void CContainerContent::CopyContentTo(CContainerContent& copy) const {
    copy.pitch_ = pitch_;
    copy.pan_ = pan_;
    copy.volume_ = volume_;
    copy.pitchMultiplier_ = pitchMultiplier_;
    copy.panOffset_ = panOffset_;
    copy.volumeMultiplier_ = volumeMultiplier_;
    copy.fadeInTime_ = fadeInTime_;
    copy.fadeOutTime_ = fadeOutTime_;
    copy.forcedEndTime_ = forcedEndTime_;
    copy.looped_ = looped_;
    // The queue is not copied along, so a copy of a playing node starts out idle and its Play is
    // not turned away.
    copy.playing_ = false;
    copy.fadeInGiven_ = fadeInGiven_;
    copy.fadeOutGiven_ = fadeOutGiven_;
    copy.forcedEndGiven_ = forcedEndGiven_;
    copy.weight_ = weight_;
    copy.depth_ = depth_;
    // The copy does not inherit the index used in log lines; it has -1 until SetIndex gives it
    // one.
    copy.debugIndex_ = -1;
}

// ---- containers ----

CSoundContainer::CSoundContainer() = default;
CSoundContainer::~CSoundContainer() = default;

int CSoundContainer::GetChildCount() { return static_cast<int>(children_.size()); }

std::shared_ptr<ISoundComponent> CSoundContainer::GetChild(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

void CSoundContainer::AddChild(std::shared_ptr<CContainerContent> child) {
    if (child)
        children_.push_back(std::move(child));
}

// Queues one round: an optional wait, the play step and an optional wait after it. A call while
// playing_ is set does nothing, so a running round is not restarted. The waits are drawn anew for
// each round, also when a looped container comes back here through OnQueueEmpty.
void CSoundContainer::Play() {
    if (playing_)
        return;
    actions_.clear();
    SoundLog(SoundLogMark::Info, debugIndex_, depth_, "%s::Play()", GetTypeName());
    playing_ = true;
    std::string note;
    const float delay = DrawBetween(delayMin_, delayMax_);
    if (delay > 0.0f) {
        actions_.push_back(std::make_shared<CSoundActionWait>(delay));
        char text[64];
        std::snprintf(text, sizeof(text), " wait before play = %f", static_cast<double>(delay));
        note += text;
    }
    actions_.push_back(std::make_shared<CSoundActionPlay>(this));
    QueueWaitAfter(note, true);
    if (!note.empty())
        SoundLog(SoundLogMark::Info, debugIndex_, depth_, "%s", note.c_str());
}

// Adds no action for a wait of zero, since even an empty wait would cost one update. The text is
// appended only on request, because a sequence calls this once per child.
void CSoundContainer::QueueWaitAfter(std::string& note, bool noteIt) {
    const float wait = DrawBetween(waitAfterMin_, waitAfterMax_);
    if (wait == 0.0f)
        return;
    actions_.push_back(std::make_shared<CSoundActionWait>(wait));
    if (noteIt) {
        char text[64];
        std::snprintf(text, sizeof(text), " wait after play = %f", static_cast<double>(wait));
        note += text;
    }
}

// Clearing the queue here also keeps a looped container from starting over: the next Update finds
// no action and returns before it reaches OnQueueEmpty.
void CSoundContainer::Stop() {
    actions_.clear();
    for (const auto& child : children_)
        child->Stop();
    playing_ = false;
}

void CSoundContainer::ForceEnd() {
    SoundLog(SoundLogMark::Info, debugIndex_, depth_, "CSoundContainer::ForceEnd()");
    for (const auto& child : children_)
        child->ForceEnd();
    // With the flag off, the end of the remaining play step leads to silence instead of a new
    // round.
    looped_ = false;
    // Only a running play step stays: pending waits and the later steps of a sequence go. A
    // play step not started yet (the copy was ended before its first update) goes as well, or
    // it would start its sounds after the end, at full length and no longer looped.
    if (!actions_.empty()) {
        // Holds a reference of its own, as clearing the queue would otherwise destroy the action
        // before it can be asked and put back.
        std::shared_ptr<CSoundAction> front = actions_.front();
        actions_.clear();
        if (front->IsRunningPlayStep())
            actions_.push_back(std::move(front));
    }
}

void CSoundContainer::SetVolume(float volume) {
    volume_ = Clamp(volume, 0.0f, 100.0f);
    for (const auto& child : children_)
        child->SetVolumeMultiplier(volumeMultiplier_ * volume_);
}

void CSoundContainer::SetPitch(float pitch) {
    pitch_ = pitch;
    for (const auto& child : children_)
        child->SetPitchMultiplier(pitchMultiplier_ * pitch_);
}

void CSoundContainer::SetPan(float pan) {
    pan_ = Clamp(pan, -1.0f, 1.0f);
    for (const auto& child : children_)
        child->SetPanOffset(CombinePan(panOffset_, pan_));
}

void CSoundContainer::CollectSounds(std::vector<std::shared_ptr<ISoundLow>>& outSounds) {
    for (const auto& child : children_)
        child->CollectSounds(outSounds);
}

void CSoundContainer::CollectFileNames(std::vector<std::string>& outNames) {
    for (const auto& child : children_)
        child->CollectFileNames(outNames);
}

// A node with its own time keeps it and hands that one on, not the parent's. With 5 passed in and
// a given time of 2, the children receive 2. The two fade times below follow the same rule.
void CSoundContainer::SetForcedEndTime(float seconds) {
    if (!forcedEndGiven_)
        forcedEndTime_ = seconds;
    for (const auto& child : children_)
        child->SetForcedEndTime(forcedEndTime_);
}

void CSoundContainer::SetFadeInTime(float seconds) {
    if (!fadeInGiven_)
        fadeInTime_ = seconds;
    for (const auto& child : children_)
        child->SetFadeInTime(fadeInTime_);
}

void CSoundContainer::SetFadeOutTime(float seconds) {
    if (!fadeOutGiven_)
        fadeOutTime_ = seconds;
    for (const auto& child : children_)
        child->SetFadeOutTime(fadeOutTime_);
}

void CSoundContainer::RemoveModifiers(int kind) {
    std::erase_if(modifiers_, [kind](const auto& modifier) { return modifier->GetKind() == kind; });
}

void CSoundContainer::FadeVolume(float target, float seconds) {
    // Two ramps of one kind would overwrite each other's value on every update, so the old one
    // goes first. The new one starts from the current volume_, which is where the old one had got
    // to, so there is no jump.
    RemoveModifiers(kFadeKind);
    // A ramp without length would divide by zero: it is at its target at once.
    if (!(seconds > 0.0f)) {
        SetVolume(target);
        return;
    }
    modifiers_.push_back(std::make_shared<CSoundModifierRamp>(this, kFadeKind, volume_, target, seconds));
}

void CSoundContainer::MovePan(float target, float seconds) {
    RemoveModifiers(kMovePanKind);
    if (!(seconds > 0.0f)) {
        SetPan(target);
        return;
    }
    modifiers_.push_back(std::make_shared<CSoundModifierRamp>(this, kMovePanKind, pan_, target, seconds));
}

// Advances the ramps first and then the front action, so children started in this update already
// have the new levels. Ramps also advance when no action is queued.
void CSoundContainer::Update(float seconds) {
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = modifiers_.size(); i-- > 0;) {
        const std::shared_ptr<CSoundModifier> modifier = modifiers_[i];
        // The entry is erased only if it is still at its place, as the list could have changed
        // during the call; the local reference keeps the modifier alive meanwhile.
        if (!modifier->Update(seconds) && i < modifiers_.size() && modifiers_[i] == modifier)
            modifiers_.erase(modifiers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Taken from the queue before anything runs, so a container emptied by Stop or ForceEnd
    // becomes idle here and does not count as having finished a round.
    playing_ = !actions_.empty();
    if (!playing_)
        return;
    const std::shared_ptr<CSoundAction> front = actions_.front();
    // The same check as for the ramps: if the queue was cleared or refilled during the call, a
    // different front action must not be dropped in place of the finished one.
    if (!front->Update(seconds) && !actions_.empty() && actions_.front() == front)
        actions_.erase(actions_.begin());
    playing_ = !actions_.empty();
    if (!playing_)
        OnQueueEmpty();
}

// Play sets playing_ again before Update returns, so a looped container does not appear idle
// between two rounds. The first action of the new round runs in the next update.
void CSoundContainer::OnQueueEmpty() {
    if (looped_)
        Play();
}

void CSoundContainer::ExecutePlay() {
    SoundLog(SoundLogMark::Info, debugIndex_, depth_, "CSoundContainer::ExecutePlay() on %d samples",
             GetChildCount());
    for (const auto& child : children_)
        child->Play();
}

// Updates every child, also those that were not started by this step. The result is false when
// there are no children, so the play step of an empty container ends on its first update.
bool CSoundContainer::UpdateChildren(float seconds) {
    bool any = false;
    for (const auto& child : children_) {
        child->Update(seconds);
        // The child is asked first on purpose of the result only; the update above must not be
        // folded into this condition, or a playing child would keep the later ones from being
        // updated.
        any = child->IsPlaying() || any;
    }
    return any;
}

void CSoundContainer::Load() {
    for (const auto& child : children_)
        child->Load();
}

void CSoundContainer::Unload() {
    for (const auto& child : children_)
        child->Unload();
}

// Derived containers override this so that Clone yields their own type while the copying itself
// stays in one place.
std::shared_ptr<CSoundContainer> CSoundContainer::MakeEmpty() const { return std::make_shared<CSoundContainer>(); }

// Children are cloned too, so the copy has its own tree; share is handed down to the sample files.
// Queued actions and ramps are left out, since they point at the container they were made for.
void CSoundContainer::CopyContainerTo(CSoundContainer& copy, bool share) const {
    CopyContentTo(copy);
    copy.delayMin_ = delayMin_;
    copy.delayMax_ = delayMax_;
    copy.waitAfterMin_ = waitAfterMin_;
    copy.waitAfterMax_ = waitAfterMax_;
    copy.children_.clear();
    for (const auto& child : children_)
        copy.children_.push_back(child->Clone(share));
}

std::shared_ptr<CContainerContent> CSoundContainer::Clone(bool share) {
    std::shared_ptr<CSoundContainer> copy = MakeEmpty();
    CopyContainerTo(*copy, share);
    return copy;
}

bool CSoundContainer::LoadFromXml(IXMLNode* element) {
    if (!element)
        return false;
    ReadCommonAttributes(*element);
    children_.clear();
    // Delay sets both bounds and DelayMin or DelayMax then replaces one of them. Delay 2 with
    // DelayMax 5 gives a range from 2 to 5; Delay alone gives a fixed wait. WaitAfter works alike.
    delayMin_ = delayMax_ = FloatAttribute(*element, "Delay", 0.0f);
    delayMin_ = FloatAttribute(*element, "DelayMin", delayMin_);
    delayMax_ = FloatAttribute(*element, "DelayMax", delayMax_);
    waitAfterMin_ = waitAfterMax_ = FloatAttribute(*element, "WaitAfter", 0.0f);
    waitAfterMin_ = FloatAttribute(*element, "WaitAfterMin", waitAfterMin_);
    waitAfterMax_ = FloatAttribute(*element, "WaitAfterMax", waitAfterMax_);
    // DrawBetween expects ordered bounds. DelayMin 3 given alone leaves the maximum at 0, which is
    // raised to 3 here and makes the delay fixed.
    if (!(delayMax_ >= delayMin_))
        delayMax_ = delayMin_;
    if (!(waitAfterMax_ >= waitAfterMin_))
        waitAfterMax_ = waitAfterMin_;
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const std::shared_ptr<IXMLNode> childElement = element->GetChild(i);
        if (!childElement)
            continue;
        std::shared_ptr<CContainerContent> child = MakeNode(childElement->GetName());
        // An unknown child is logged and left out, and its siblings still load.
        if (!child) {
            SoundLog(SoundLogMark::Error, debugIndex_, depth_,
                     "Unknown container type '%s' found during load of sound script",
                     childElement->GetName() ? childElement->GetName() : "");
            continue;
        }
        // Depth and index must be set before the child loads, because it derives those of its own
        // children from them while loading.
        child->SetDepth(static_cast<std::int16_t>(depth_ + 1));
        child->SetIndex(debugIndex_);
        child->LoadFromXml(childElement.get());
        children_.push_back(child);
        // Must come after the child has loaded: only then are its Given flags known, and a time
        // passed earlier could override one the element names.
        child->SetFadeInTime(fadeInTime_);
        child->SetFadeOutTime(fadeOutTime_);
        child->SetForcedEndTime(forcedEndTime_);
    }
    // Sends the levels down now that all children exist; earlier calls would not have reached
    // them. Pan and volume read from the element are also clamped on this way.
    SetPan(pan_);
    SetPitch(pitch_);
    SetVolume(volume_);
    return true;
}

bool CSoundContainer::SaveToXml(IXMLNode* element) {
    if (!element)
        return false;
    WriteCommonAttributes(*element);
    // Only the bounds are written, not Delay or WaitAfter; on loading they replace both defaults,
    // so the range comes back the same.
    element->SetAttribute("DelayMin", FloatToString(delayMin_));
    element->SetAttribute("DelayMax", FloatToString(delayMax_));
    element->SetAttribute("WaitAfterMin", FloatToString(waitAfterMin_));
    element->SetAttribute("WaitAfterMax", FloatToString(waitAfterMax_));
    for (const auto& child : children_) {
        const std::shared_ptr<IXMLNode> childElement = element->CreateChild();
        // Stops at the first child element that cannot be made. What was written up to then stays
        // in the element.
        if (!childElement)
            return false;
        childElement->SetName(child->GetTypeName());
        child->SaveToXml(childElement.get());
    }
    return true;
}

// Setting the stored volume again is what sends the new product down; changing the multiplier
// alone would leave the children at the old level.
void CSoundContainer::SetVolumeMultiplier(float multiplier) {
    volumeMultiplier_ = Clamp(multiplier, 0.0f, 100.0f);
    SetVolume(volume_);
}

void CSoundContainer::SetPitchMultiplier(float multiplier) {
    pitchMultiplier_ = multiplier;
    SetPitch(pitch_);
}

void CSoundContainer::SetPanOffset(float offset) {
    panOffset_ = Clamp(offset, -1.0f, 1.0f);
    SetPan(pan_);
}

// The queue is left as it is, so the current round plays to its end, unlike ForceEnd, which also
// drops pending steps.
void CSoundContainer::StopLooping() {
    looped_ = false;
    for (const auto& child : children_)
        child->StopLooping();
}

void CSoundContainer::SetPaused(bool paused) {
    for (const auto& child : children_)
        child->SetPaused(paused);
}

void CSoundContainer::SetCategoryVolume(float volume) {
    for (const auto& child : children_)
        child->SetCategoryVolume(volume);
}

void CSoundContainer::SetIndex(std::int16_t index) {
    debugIndex_ = index;
    for (const auto& child : children_)
        child->SetIndex(index);
}

// ---- random and sequence ----

std::shared_ptr<CSoundContainer> CRandomContainer::MakeEmpty() const { return std::make_shared<CRandomContainer>(); }

// Picks one child with a chance in proportion to its weight, and draws again in each round. With
// weights 1, 3 and 2 the total is 6; a draw of 4 passes the first (3 left) and the second (0 left)
// and starts the third.
void CRandomContainer::ExecutePlay() {
    if (children_.empty())
        return;
    // Summed in 64 bits so that large 32-bit weights do not overflow.
    std::int64_t total = 0;
    for (const auto& child : children_)
        total += child->GetWeight();
    // Guards the remainder below against a division by zero. Nothing is started then, and the play
    // step ends as soon as no child is playing.
    if (total == 0)
        return;
    std::int64_t r = SoundRand() % total;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const std::int32_t weight = children_[i]->GetWeight();
        if (weight > r) {
            SoundLog(SoundLogMark::Info, debugIndex_, depth_,
                     "CRandomContainer::ExecutePlay() on random sample %d of %d , total weight = %d , sample weight "
                     "= %d",
                     static_cast<int>(i), GetChildCount(), static_cast<int>(total), weight);
            children_[i]->Play();
            return;
        }
        r -= weight;
    }
}

std::shared_ptr<CSoundContainer> CSequenceContainer::MakeEmpty() const {
    return std::make_shared<CSequenceContainer>();
}

// Queues one play step per child, each followed by its own drawn wait. The base call supplies the
// first step, so the loop starts at 1; three children give play, wait, play, wait, play, wait,
// with the delay before the first only.
void CSequenceContainer::Play() {
    // Has to be read before the base call, which sets playing_. Otherwise a repeated call could
    // not be told from a new one, and would either add steps to a running sequence or add none at
    // all.
    const bool wasPlaying = playing_;
    CSoundContainer::Play();
    if (wasPlaying)
        return;
    nextIndex_ = 0;
    std::string unused;
    for (std::size_t i = 1; i < children_.size(); ++i) {
        actions_.push_back(std::make_shared<CSoundActionPlay>(this));
        QueueWaitAfter(unused, false);
    }
}

void CSequenceContainer::ExecutePlay() {
    // The base queues a play step even for a sequence without children, so the index has to be
    // checked.
    if (nextIndex_ >= children_.size())
        return;
    SoundLog(SoundLogMark::Info, debugIndex_, depth_, "CSequenceContainer::ExecutePlay() on sample %d",
             static_cast<int>(nextIndex_));
    children_[nextIndex_]->Play();
    ++nextIndex_;
}

std::shared_ptr<CContainerContent> CSequenceContainer::Clone(bool share) {
    auto copy = std::make_shared<CSequenceContainer>();
    CopyContainerTo(*copy, share);
    copy->nextIndex_ = nextIndex_;
    return copy;
}

// ---- root ----

CSoundInstance::CSoundInstance() : copies_(std::make_shared<std::int32_t>(1)) {}

CSoundInstance::~CSoundInstance() { --*copies_; }

std::shared_ptr<CSoundContainer> CSoundInstance::MakeEmpty() const { return std::make_shared<CSoundInstance>(); }

std::shared_ptr<CContainerContent> CSoundInstance::Clone(bool share) { return CloneInstance(share); }

// copies_ is one counter shared by a definition and its clones, and includes the definition
// itself: with two clones alive it reads 3, and each destructor takes one off. The new object is
// built with a counter of its own, which is let go before it joins the shared one.
std::shared_ptr<CSoundInstance> CSoundInstance::CloneInstance(bool share) {
    auto copy = std::make_shared<CSoundInstance>();
    CopyContainerTo(*copy, share);
    // The copy counts with its definition from now on.
    --*copy->copies_;
    copy->copies_ = copies_;
    ++*copies_;
    copy->name_ = name_;
    copy->held_ = held_;
    copy->ambient_ = ambient_;
    copy->voice_ = voice_;
    copy->categoryVolume_ = categoryVolume_;
    copy->masterFactor_ = masterFactor_;
    return copy;
}

void CSoundInstance::Play() {
    SoundLog(SoundLogMark::Start, debugIndex_, depth_, "CSoundInstance::Play() file = '%s'", name_.c_str());
    CSoundContainer::Play();
}

// While held, time stands still for the whole instance: waits and ramps do not advance either.
// Ramps also rest while it is not playing.
void CSoundInstance::Update(float seconds) {
    if (held_ || !playing_)
        return;
    CSoundContainer::Update(seconds);
}

bool CSoundInstance::LoadFromXml(IXMLNode* element) {
    if (!CSoundContainer::LoadFromXml(element))
        return false;
    looped_ = BoolAttribute(*element, "Looped");
    ambient_ = BoolAttribute(*element, "Ambient");
    // The levels from the element move into the multipliers and offset, and the own levels become
    // neutral, so later calls are relative to them. With Volume 0.5 in the element, SetVolume(0.8)
    // sends 0.4 to the children.
    pitch_ = 1.0f;
    pan_ = 0.0f;
    volume_ = 1.0f;
    volumeMultiplier_ = Clamp(FloatAttribute(*element, "Volume", 1.0f), 0.0f, 100.0f);
    panOffset_ = Clamp(FloatAttribute(*element, "Pan", 0.0f), -1.0f, 1.0f);
    pitchMultiplier_ = FloatAttribute(*element, "Pitch", 1.0f);
    // Replaces what the base load sent down, when the same values still counted as own levels.
    SetPan(0.0f);
    SetPitch(1.0f);
    SetVolume(1.0f);
    return true;
}

bool CSoundInstance::SaveToXml(IXMLNode* element) {
    if (!CSoundContainer::SaveToXml(element))
        return false;
    element->SetAttribute("Looped", BoolToString(looped_));
    element->SetAttribute("Ambient", BoolToString(ambient_));
    return true;
}

void CSoundInstance::SetPaused(bool paused) {
    // A hold outranks a pause: resuming has no effect until SetHeld releases the instance.
    if (!paused && held_)
        return;
    CSoundContainer::SetPaused(paused);
}

void CSoundInstance::SetHeld(bool held) {
    held_ = held;
    // Calls the base version directly, so the check in the override above does not apply here.
    CSoundContainer::SetPaused(held);
}

void CSoundInstance::SetCategoryVolume(float volume) {
    categoryVolume_ = volume;
    CSoundContainer::SetCategoryVolume(volume * masterFactor_);
}

void CSoundInstance::SetMasterLevel(float level) {
    // Only ambient instances follow the master level; others keep their factor. With a category
    // volume of 0.5 and a level of 0.4, an ambient instance sends down 0.2.
    if (ambient_)
        masterFactor_ = level;
    CSoundContainer::SetCategoryVolume(masterFactor_ * categoryVolume_);
}

// Builds the smallest tree, a single sample with one file, in place of whatever children there
// were. It ends with neutral own levels, not looped and not ambient; the multipliers and the
// offset keep their values.
bool CSoundInstance::LoadFromFile(const std::string& name) {
    children_.clear();
    auto sample = std::make_shared<CSample>();
    sample->SetDepth(static_cast<std::int16_t>(depth_ + 1));
    sample->SetIndex(debugIndex_);
    sample->SetFile(name);
    children_.push_back(sample);
    sample->SetFadeInTime(fadeInTime_);
    sample->SetFadeOutTime(fadeOutTime_);
    sample->SetForcedEndTime(forcedEndTime_);
    SetPan(pan_);
    SetPitch(pitch_);
    SetVolume(volume_);
    volume_ = 1.0f;
    pan_ = 0.0f;
    pitch_ = 1.0f;
    looped_ = false;
    ambient_ = false;
    SetPan(0.0f);
    SetPitch(1.0f);
    SetVolume(1.0f);
    return true;
}

// ---- sample ----

CSample::CSample() = default;
CSample::~CSample() = default;

// Only the first file is started, and Stop addresses the same one, while levels, times and updates
// go to all files. Without files both calls do nothing.
void CSample::Play() {
    if (!files_.empty())
        files_.front()->Play();
}

void CSample::Stop() {
    if (!files_.empty())
        files_.front()->Stop();
}

void CSample::ForceEnd() {
    for (const auto& file : files_)
        file->ForceEnd();
}

// Without files the answer is false, so such a sample does not hold up the play step of its
// container.
bool CSample::IsPlaying() {
    return std::any_of(files_.begin(), files_.end(), [](const auto& file) { return file->IsPlaying(); });
}

// The product goes into the file's multiplier, which leaves the file's own volume untouched.
void CSample::SetVolume(float volume) {
    volume_ = Clamp(volume, 0.0f, 100.0f);
    for (const auto& file : files_)
        file->SetVolumeMultiplier(volume_ * volumeMultiplier_);
}

void CSample::SetPitch(float pitch) {
    pitch_ = pitch;
    for (const auto& file : files_)
        file->SetPitchMultiplier(pitch_ * pitchMultiplier_);
}

void CSample::SetPan(float pan) {
    pan_ = Clamp(pan, -1.0f, 1.0f);
    for (const auto& file : files_)
        file->SetPanOffset(CombinePan(panOffset_, pan_));
}

void CSample::CollectSounds(std::vector<std::shared_ptr<ISoundLow>>& outSounds) {
    for (const auto& file : files_)
        file->CollectSounds(outSounds);
}

void CSample::CollectFileNames(std::vector<std::string>& outNames) {
    for (const auto& file : files_)
        file->CollectFileNames(outNames);
}

void CSample::SetForcedEndTime(float seconds) {
    if (!forcedEndGiven_)
        forcedEndTime_ = seconds;
    for (const auto& file : files_)
        file->SetForcedEndTime(forcedEndTime_);
}

void CSample::SetFadeInTime(float seconds) {
    if (!fadeInGiven_)
        fadeInTime_ = seconds;
    for (const auto& file : files_)
        file->SetFadeInTime(fadeInTime_);
}

void CSample::SetFadeOutTime(float seconds) {
    if (!fadeOutGiven_)
        fadeOutTime_ = seconds;
    for (const auto& file : files_)
        file->SetFadeOutTime(fadeOutTime_);
}

// Unlike in a container there is no ramp here: the files do the fading, and volume_ keeps its
// value.
void CSample::FadeVolume(float target, float seconds) {
    for (const auto& file : files_)
        file->FadeTo(target, seconds);
}

void CSample::Update(float seconds) {
    for (const auto& file : files_)
        file->Update(seconds);
}

void CSample::Load() {
    for (const auto& file : files_)
        file->Load();
}

void CSample::Unload() {
    for (const auto& file : files_)
        file->Unload();
}

std::shared_ptr<CContainerContent> CSample::Clone(bool share) {
    auto copy = std::make_shared<CSample>();
    CopyContentTo(*copy);
    for (const auto& file : files_)
        copy->files_.push_back(std::shared_ptr<CSampleFile>(file->Clone(share)));
    return copy;
}

bool CSample::LoadFromXml(IXMLNode* element) {
    if (!element)
        return false;
    ReadCommonAttributes(*element);
    files_.clear();
    // Every child element is read as a file, whatever its name. The files get levels and times
    // from this node when the parent container sends its own down after loading.
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const std::shared_ptr<IXMLNode> fileElement = element->GetChild(i);
        if (!fileElement)
            continue;
        auto file = std::make_shared<CSampleFile>();
        file->LoadFromXml(fileElement.get());
        file->SetDepth(static_cast<std::int16_t>(depth_ + 1));
        file->SetDebugIndex(debugIndex_);
        files_.push_back(std::move(file));
    }
    return true;
}

bool CSample::SaveToXml(IXMLNode* element) {
    if (!element)
        return false;
    WriteCommonAttributes(*element);
    for (const auto& file : files_) {
        const std::shared_ptr<IXMLNode> fileElement = element->CreateChild();
        if (!fileElement)
            return false;
        fileElement->SetName("CSampleFile");
        file->SaveToXml(fileElement.get());
    }
    return true;
}

void CSample::SetVolumeMultiplier(float multiplier) {
    volumeMultiplier_ = Clamp(multiplier, 0.0f, 100.0f);
    SetVolume(volume_);
}

void CSample::SetPitchMultiplier(float multiplier) {
    pitchMultiplier_ = multiplier;
    SetPitch(pitch_);
}

void CSample::SetPanOffset(float offset) {
    panOffset_ = Clamp(offset, -1.0f, 1.0f);
    SetPan(pan_);
}

void CSample::StopLooping() {
    for (const auto& file : files_)
        file->SetLooped(false);
}

void CSample::SetPaused(bool paused) {
    for (const auto& file : files_)
        file->SetPaused(paused);
}

void CSample::SetCategoryVolume(float volume) {
    for (const auto& file : files_)
        file->SetCategoryFactor(volume);
}

void CSample::SetIndex(std::int16_t index) {
    debugIndex_ = index;
    for (const auto& file : files_)
        file->SetDebugIndex(index);
}

bool CSample::SetFile(const std::string& name) {
    // An empty name leaves the current files in place. Otherwise the list is replaced by the one
    // new file, once that is set up.
    if (name.empty())
        return false;
    auto file = std::make_shared<CSampleFile>();
    file->SetFileName(name);
    file->SetVolume(volume_);
    file->SetPan(pan_);
    file->SetPitch(pitch_);
    file->SetLooped(looped_);
    file->SetDepth(static_cast<std::int16_t>(depth_ + 1));
    file->SetDebugIndex(debugIndex_);
    files_.clear();
    files_.push_back(std::move(file));
    return true;
}

} // namespace Velto
