/*
 * Builds a word puzzle from one randomly chosen riddle and checks it after clicks. BuildBoard
 * picks the riddle, centres its answer on the wheels found under the letters root, locks a share
 * of them and scrambles the rest. A click on a wheel first changes its shown variant and then
 * passes through the "OnClick" trigger to OnLabelClicked, so the solved test there sees the new
 * state. Variant 0 of a used wheel holds the right character, and index 0 therefore means correct
 * throughout. The wheels are shared through letters_, which holds references that must be locked
 * before use.
 */
#include "minigames/pack_b/riddle_minigame.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "core/utf8.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/locale_system.h"
#include "minigames/framework/collect_subtree.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CRiddleLetter, CLabel, "CRiddleLetter", 0);
VELTO_RTTI_CLASS(CWordRiddle, CHierarchyObject, "CWordRiddle", 0);
VELTO_RTTI_CLASS(CRiddleMinigame, CBaseMinigame, "CRiddleMinigame", 0);

namespace {

constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kLabelClickedFunction = "OnLabelClicked";
// Names both the registered field and the one BuildBoard looks up to find the riddles, so the two
// uses have to stay the same text.
constexpr const char* kRiddlesGroup = "Riddles";
// BuildBoard removes and connects the trigger under this one name.
constexpr const char* kClickEvent = "OnClick";
// The share's factor as the single-precision value it is stored in, so that an exact product
// falls just short of the whole number.
constexpr double kPercentFactor = static_cast<double>(0.01f);

// Supplies the class choice attached to the "Riddles" field, limited to CWordRiddle. A list that
// could not be created is returned as null.
std::shared_ptr<CDropDownList> OfferWordRiddleClasses() {
    std::shared_ptr<CDropDownList> list = CreateDropDownList(kDropDownTextKind);
    if (list)
        FillClassDropDown(*list, "CWordRiddle");
    return list;
}

std::int32_t NextRandom() { return EngineRand(); }

} // namespace

// CRiddleLetter.

CRiddleLetter::CRiddleLetter() = default;
CRiddleLetter::~CRiddleLetter() = default;

bool CRiddleLetter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRiddleLetter;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // The call stands before "&& ok" so that a field is still added after an earlier one has
        // failed; the other order would skip it.
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Letter0", VELTO_FIELD_OFFSET(C, variants_[0])));
    add(CreateStringField("", "Letter1", VELTO_FIELD_OFFSET(C, variants_[1])));
    add(CreateStringField("", "Letter2", VELTO_FIELD_OFFSET(C, variants_[2])));
    add(CreateStringField("", "Letter3", VELTO_FIELD_OFFSET(C, variants_[3])));
    add(CreateIntField("", "Index", VELTO_FIELD_OFFSET(C, index_)));
    add(CreateBoolField("", "Locked", VELTO_FIELD_OFFSET(C, locked_)));
    return ok;
}

void CRiddleLetter::ResetVariants() {
    locked_ = false;
    ClearVariants();
}

void CRiddleLetter::ClearVariants() {
    index_ = 0;
    for (std::string& variant : variants_)
        variant.clear();
}

// Moves the wheel to the nearest following variant whose text differs from the shown one. With
// variants A, A, B, A and index 0, step 1 finds another A and step 2 finds B, so the index becomes
// 2 and the player sees a change.
void CRiddleLetter::MouseClick(std::int32_t button, const vec2& position) {
    if (locked_)
        return;
    const std::int32_t shown = GetIndex();
    const std::string& current = variants_[shown];
    // Used when all four texts are equal: the index still advances by one, though the shown text
    // stays the same.
    std::int32_t next = Wrap(shown + 1);
    for (std::int32_t step = 1; step < kVariants; ++step)
        if (variants_[Wrap(shown + step)] != current) {
            next = Wrap(shown + step);
            break;
        }
    index_ = next;
    ShowVariant();
    // The base call comes last because it fires the click event, and OnLabelClicked tests the
    // board at that moment. Called earlier, the test would see the previous character.
    CLabel::MouseClick(button, position);
}

// CWordRiddle.

CWordRiddle::CWordRiddle() = default;
CWordRiddle::~CWordRiddle() = default;

bool CWordRiddle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CWordRiddle;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Riddle Description", VELTO_FIELD_OFFSET(C, description_)), kFieldFlagStringEditor14);
    add(CreateStringField("", "Riddle Description Font", VELTO_FIELD_OFFSET(C, descriptionFont_)), 0);
    add(CreateStringField("", "Riddle Answer", VELTO_FIELD_OFFSET(C, answer_)), kFieldFlagStringEditor14);
    add(CreateStringField("", "Riddle Answer Font", VELTO_FIELD_OFFSET(C, answerFont_)), 0);
    add(CreateIntField("", "Percent", VELTO_FIELD_OFFSET(C, percent_)), 0);
    add(CreateBoolField("", "Start From First", VELTO_FIELD_OFFSET(C, startFromFirst_)), 0);
    return ok;
}

bool CWordRiddle::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                        std::vector<std::string>& list, const std::string& characters) {
    if (propertyName == "Riddle Description") {
        list.push_back(descriptionFont_);
        return true;
    }
    if (propertyName == "Riddle Answer Font") {
        list.push_back(answerFont_);
        return true;
    }
    return CHierarchyObject::CollectPropertyValues(propertyName, index, list, characters);
}

// Pairs each text with the font BuildBoard draws it in, font first, after the pairs of the base
// class.
void CWordRiddle::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CHierarchyObject::CollectPropertyPairs(list);
    list.emplace_back(descriptionFont_, description_);
    list.emplace_back(answerFont_, answer_);
}

// CRiddleMinigame.

CRiddleMinigame::CRiddleMinigame() = default;
CRiddleMinigame::~CRiddleMinigame() = default;

bool CRiddleMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRiddleMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Letters Root", VELTO_FIELD_OFFSET(C, lettersRoot_)), 0);
    add(CreateReferenceField<CLabel>("", "Description Label", VELTO_FIELD_OFFSET(C, descriptionLabel_)), 0);
    add(CreateColorField("", "Lock Color", VELTO_FIELD_OFFSET(C, lockColor_)), 0);
    add(CreateColorField("", "Normal Color", VELTO_FIELD_OFFSET(C, normalColor_)), 0);
    add(CreateBoolField("", "Disable Letters On Finish", VELTO_FIELD_OFFSET(C, disableLettersOnFinish_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Letter Click Sound", VELTO_FIELD_OFFSET(C, letterClickSound_)),
                           kSoundFilter),
        kFieldFlagFileName);
    add(CreateReferenceVectorField<CRiddleLetter>("", "Letters", VELTO_FIELD_OFFSET(C, letters_)),
        kFieldFlagReported);
    CClassTypeInfo::BeginGroup(kRiddlesGroup);
    // A field without a value of its own: it marks the group whose riddle objects BuildBoard
    // collects, and carries the function that offers their classes.
    ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kRiddlesGroup)),
                                       kFieldFlagEditorKind1),
                       &OfferWordRiddleClasses) != nullptr &&
         ok;
    CClassTypeInfo::BeginGroup("");
    // Registers the handler under the name that BuildBoard passes to ConnectTrigger.
    ok = classInfo->AddFunction(MakeFunctionDef(kLabelClickedFunction, &C::OnLabelClicked)) != nullptr && ok;
    return ok;
}

// Limits the percentage to 0..100, truncates the product and leaves at least one letter hidden.
// For 50 percent of 10 letters the factor is slightly below 0.01, so the product is about
// 4.9999999 and 4 letters are revealed. For 100 percent of 10 it gives 9, and for a single letter
// 0.
std::int32_t CRiddleMinigame::RevealCount(std::int32_t percent, std::int32_t length) {
    if (length <= 0)
        return 0;
    const std::int32_t share = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    auto count = static_cast<std::int32_t>(static_cast<double>(share) * kPercentFactor * static_cast<double>(length));
    return count < length - 1 ? count : length - 1;
}

// Returns owning pointers to the wheels that still exist, in board order. Callers can change or
// finish the board while walking the result, as it is a separate list.
std::vector<std::shared_ptr<CRiddleLetter>> CRiddleMinigame::GetLetters() const {
    std::vector<std::shared_ptr<CRiddleLetter>> letters;
    letters.reserve(letters_.size());
    for (const reference_ptr<CRiddleLetter>& letter : letters_)
        if (std::shared_ptr<CRiddleLetter> found = letter.Lock())
            letters.push_back(std::move(found));
    return letters;
}

// Wheels that no longer exist are passed over, and an empty list counts as solved. Hidden
// leftovers are in letters_ too; BuildBoard puts them on index 0, which passes the test.
bool CRiddleMinigame::IsSolved() const {
    for (const reference_ptr<CRiddleLetter>& reference : letters_) {
        const std::shared_ptr<CRiddleLetter> letter = reference.Lock();
        if (letter && !letter->ShowsCorrect())
            return false;
    }
    return true;
}

// Changes only which variant shows, not the variants themselves, so a wheel whose four texts are
// equal looks the same after any number of draws.
void CRiddleMinigame::RedrawIndexes(const std::vector<std::shared_ptr<CRiddleLetter>>& used) {
    for (const std::shared_ptr<CRiddleLetter>& letter : used) {
        if (letter->IsLocked())
            continue;
        letter->SetIndex(NextRandom() % CRiddleLetter::kVariants);
        letter->ShowVariant();
    }
}

// Sets up a new round. The early returns leave the wheels and the description label as they were:
// no riddle, an empty answer, no letters root, or fewer wheels than characters. Random draws
// decide the riddle, the revealed places, the wrong variants and the starting indexes.
void CRiddleMinigame::BuildBoard() {
    // Cleared before the first early return, so that a failed build does not keep the wheels of
    // the previous one.
    letters_.clear();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    const std::shared_ptr<CClassField> group = GetClassTypeInfo()->FindField(kRiddlesGroup);
    const std::shared_ptr<CHierarchyObjectCollection> riddles =
        CollectNamedGroupOfClass(self, group, CWordRiddle::StaticClassInfo().get());
    const std::size_t count = riddles ? riddles->GetCount() : 0;
    if (count == 0)
        return;
    const std::shared_ptr<CWordRiddle> riddle =
        DynamicCast<CWordRiddle>(riddles->GetItem(static_cast<std::size_t>(NextRandom()) % count));
    if (!riddle)
        return;
    std::string answer;
    if (!riddle->GetAnswer().empty()) {
        IKyve* core = GetMinigamesOrEngineCore();
        const std::shared_ptr<ILocaleSystem> locale = core != nullptr ? core->GetLocaleSystem() : nullptr;
        // The stored answer is set first and is what gets used when there is no locale system;
        // otherwise it is passed on as the text to be looked up.
        answer = riddle->GetAnswer();
        if (locale)
            locale->GetText(riddle->GetAnswer().c_str(), answer);
    }
    // Counted in characters, not bytes, because each wheel takes one character through
    // Utf8Substring. A byte count would ask for too many wheels with an accented or Cyrillic
    // answer.
    const auto length = static_cast<std::int32_t>(Utf8Length(answer));
    if (length == 0)
        return;
    const std::shared_ptr<CHierarchyObject> root = lettersRoot_.Lock();
    if (!root)
        return;
    std::vector<std::shared_ptr<CRiddleLetter>> all;
    CollectSubtreeObjects<CRiddleLetter>(*root, all);
    letters_.assign(all.begin(), all.end());
    const auto letterCount = static_cast<std::int32_t>(all.size());
    // Checked before anything visible changes. The centring below also depends on it, since it
    // needs start to be zero or more.
    if (letterCount < length)
        return;
    if (const std::shared_ptr<CLabel> label = descriptionLabel_.Lock()) {
        label->SetFontName(riddle->GetDescriptionFont());
        label->SetText(riddle->GetDescription());
    }

    std::vector<bool> revealed(static_cast<std::size_t>(length), false);
    std::int32_t toReveal = RevealCount(riddle->GetPercent(), length);
    // The first letter is part of the share, not an extra. A positive count also means the answer
    // has at least two characters, because RevealCount stays below the length.
    if (toReveal > 0 && riddle->GetStartFromFirst()) {
        revealed[0] = true;
        --toReveal;
    }
    // Draws places until enough different ones are marked; a repeated place is simply drawn again.
    // The loop can end because RevealCount leaves at least one place unmarked.
    while (toReveal > 0) {
        const auto at = static_cast<std::size_t>(NextRandom() % length);
        if (!revealed[at]) {
            revealed[at] = true;
            --toReveal;
        }
    }

    for (const std::shared_ptr<CRiddleLetter>& letter : all)
        letter->SetVisible(false);
    // Centres the answer, with an odd spare wheel falling at the end. Ten wheels and seven
    // characters give start 1: wheels 1 to 7 are used, and 0, 8 and 9 stay hidden.
    const std::int32_t start = (letterCount - length) / 2;
    // Leftovers of an earlier, longer or differently placed answer would otherwise block the win.
    for (std::int32_t i = 0; i < letterCount; ++i)
        if (i < start || i >= start + length)
            all[static_cast<std::size_t>(i)]->ClearVariants();
    std::vector<std::shared_ptr<CRiddleLetter>> used(all.begin() + start, all.begin() + start + length);
    for (std::int32_t i = 0; i < length; ++i) {
        const std::shared_ptr<CRiddleLetter>& letter = used[static_cast<std::size_t>(i)];
        letter->SetFontName(riddle->GetAnswerFont());
        letter->SetVisible(true);
        letter->ResetVariants();
        // The board can be built again on wheels that were connected before, so the old trigger is
        // taken off before the new one is added.
        letter->RemoveTrigger(kClickEvent);
        letter->ConnectTrigger(kClickEvent, self, kLabelClickedFunction, false);
        letter->SetVariant(0, Utf8Substring(answer, static_cast<std::size_t>(i), 1));
        // The wrong candidates come from the answer itself, so they may repeat each other or equal
        // the correct character. MouseClick and ShowsCorrect compare texts as well as indexes for
        // that reason.
        for (std::int32_t v = 1; v < CRiddleLetter::kVariants; ++v)
            letter->SetVariant(v, Utf8Substring(answer, static_cast<std::size_t>(NextRandom() % length), 1));
        // A revealed wheel must sit on index 0, since its lock alone makes ShowsCorrect true and
        // clicks can no longer change what it shows.
        if (revealed[static_cast<std::size_t>(i)]) {
            letter->SetLocked(true);
            letter->SetIndex(0);
            letter->ShowVariant();
            letter->SetColor(lockColor_);
        } else {
            letter->SetIndex(NextRandom() % CRiddleLetter::kVariants);
            letter->ShowVariant();
            letter->SetColor(normalColor_);
        }
    }

    // A board that comes out solved is drawn again. Some boards can never come out otherwise
    // (one character, one repeated, or variants that all drew the correct one): after a few
    // tries the first free letter is given a character of the answer that differs from its own,
    // and an answer with no two different characters is accepted solved.
    for (std::int32_t redraw = 0; redraw < kMaxRedraws && IsSolved(); ++redraw)
        RedrawIndexes(used);
    if (!IsSolved())
        return;
    // Reached only when the redraws did not help. In "OOD" with the first O free, the search
    // passes both O's, writes D into variant 1 and shows it. Variant 0 is left alone, so the wheel
    // can still be solved. Only the first free wheel needs looking at: if no character differs
    // from its own, the answer has just one distinct character.
    for (const std::shared_ptr<CRiddleLetter>& letter : used) {
        if (letter->IsLocked())
            continue;
        const std::string& own = letter->GetVariant(0);
        for (std::int32_t i = 0; i < length; ++i) {
            std::string other = Utf8Substring(answer, static_cast<std::size_t>(i), 1);
            if (other != own) {
                letter->SetVariant(1, other);
                letter->SetIndex(1);
                letter->ShowVariant();
                return;
            }
        }
        return;
    }
}

// Runs after a wheel has already changed its variant. The sound plays for each click that arrives
// while the minigame is active, and the board finishes only when all wheels pass.
void CRiddleMinigame::OnLabelClicked(const SEventCallInfo&) {
    if (!IsActive())
        return;
    // Holds the minigame until the handler returns, even if something called from here drops the
    // last other reference.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!letterClickSound_.empty() && GetMinigamesOrEngineCore() != nullptr)
        PlaySound(letterClickSound_);
    if (!IsSolved())
        return;
    if (disableLettersOnFinish_)
        for (const std::shared_ptr<CRiddleLetter>& letter : GetLetters())
            letter->SetNoInput(true);
    Finish();
}

// Shows the right character on each wheel by going to index 0, then finishes without a further
// test. Unused wheels have empty texts there and remain hidden.
void CRiddleMinigame::Solve() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    for (const std::shared_ptr<CRiddleLetter>& letter : GetLetters()) {
        letter->SetIndex(0);
        letter->ShowVariant();
    }
    Finish();
}

// Scrambles the same riddle again: answer, variants, locks and colours stay, and only the shown
// index of the unlocked wheels is drawn anew.
void CRiddleMinigame::Reset() {
    for (const std::shared_ptr<CRiddleLetter>& letter : GetLetters()) {
        if (letter->IsLocked())
            continue;
        letter->SetIndex(NextRandom() % CRiddleLetter::kVariants);
        letter->ShowVariant();
    }
}

} // namespace Velto
