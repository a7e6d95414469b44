/*
 * Runs a cable puzzle on a grid, where plugs joined in pairs by ropes must reach their right
 * cells. OnLoaded gathers the links and, when set-up is still due, BuildBoardOnce shuffles the
 * symbols, makes plugs and ropes and fills matrix_, the row-by-row table of which plug holds which
 * cell. A drop on the board goes through DropConnector to MoveConnectorTo or PlaceConnectorAt,
 * then to CheckWin and OnConnectorPlaced, which finish the game or lock and light a completed
 * cable. A plug's entry in matrix_, its cell, its home and its position have to change together.
 * The first OnEnter lets the ropes settle.
 */
#include "minigames/cables/cables_minigame.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/widgets_input_manager.h"
#include "minigames/cables/cable_connector.h"
#include "minigames/cables/cable_link.h"
#include "minigames/cables/cable_services.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CCablesMinigame, CBaseMinigame, "CCablesMinigame", 0);

namespace {

// Serves both as the name the field is registered under and as the key OnLoaded looks it up by, so
// the two uses can't drift apart.
constexpr const char* kGridLinksGroup = "Links";
constexpr const char* kGridConnectorsRoot = "CONNECTORS_ROOT";
constexpr const char* kGridTextureName = "Texture Name";

// The child of that name, or a new plain object of that name under the parent.
std::shared_ptr<CHierarchyObject> GridConnectorsRoot(CHierarchyObject& parent) {
    if (std::shared_ptr<CHierarchyObject> root = parent.FindChild(kGridConnectorsRoot))
        return root;
    CHierarchy* hierarchy = parent.GetOwningHierarchy();
    // Without a hierarchy no object can be made. Callers get null, and CloneConnector in turn
    // makes no plug for a null parent.
    if (hierarchy == nullptr)
        return nullptr;
    return hierarchy->NewObjectOfClass(kGridConnectorsRoot, ClassInfoOf<CHierarchyObject>(),
                                       DynamicCast<CHierarchyObject>(parent.GetSelf()));
}

} // namespace

// Binds the editor's field names to the members. The strings are more than labels: OnNotification
// compares field names with them, so a renamed count or image size would lose its range check
// there.
bool CCablesMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCablesMinigame;
    bool ok = true;
    // Registers one field and folds the outcome into ok. A failure doesn't stop the run; the
    // remaining fields are still added and the method returns false at the end.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = ApplyFieldFlags(classInfo->AddField(field), flags);
        ok = added != nullptr && ok;
        return added;
    };
    const auto addTexture = [&](const std::shared_ptr<CClassField>& field) {
        add(SetFieldSecondText(field, kGridTextureName), kFieldFlagFileName);
    };
    CClassTypeInfo::BeginGroup("");
    // "Horizontal Count" is bound to rows_ and "Vertical Count" to columns_. OnNotification uses
    // the same pairing, so both places must change together.
    add(CreateIntField("", "Horizontal Count", VELTO_FIELD_OFFSET(C, rows_)), 0);
    add(CreateIntField("", "Vertical Count", VELTO_FIELD_OFFSET(C, columns_)), 0);
    add(CreateIntField("", "Images Width", VELTO_FIELD_OFFSET(C, imagesWidth_)), 0);
    add(CreateIntField("", "Images Height", VELTO_FIELD_OFFSET(C, imagesHeight_)), 0);
    add(CreateVec2Field("", "Images Shift", VELTO_FIELD_OFFSET(C, imagesShift_)), 0);
    add(CreateReferenceVectorField<CWidget>("", "Symbols Position Markers", VELTO_FIELD_OFFSET(C, markers_)), 0);
    add(CreateVec2Field("", "Connectors Shift", VELTO_FIELD_OFFSET(C, connectorsShift_)), 0);
    addTexture(CreateVectorField<std::string>("", "Symbols Textures", VELTO_FIELD_OFFSET(C, symbolsTextures_)));
    addTexture(CreateVectorField<std::string>("", "Displayed Symbols", VELTO_FIELD_OFFSET(C, displayedSymbols_)));
    add(CreateReferenceField<CCableConnector>("", "Reference Connector", VELTO_FIELD_OFFSET(C, referenceConnector_)),
        0);
    addTexture(CreateStringField("", "Cord texture", VELTO_FIELD_OFFSET(C, cordTexture_)));
    addTexture(CreateStringField("", "Cord Additive Texture", VELTO_FIELD_OFFSET(C, cordAdditiveTexture_)));
    add(CreateFloatField("", "Cord Width", VELTO_FIELD_OFFSET(C, cordWidth_)), 0);
    add(CreateIntField("", "Missing Cables Count", VELTO_FIELD_OFFSET(C, missingCables_)), 0);
    add(CreateBoolField("", "Lock Correct", VELTO_FIELD_OFFSET(C, lockCorrect_)), 0);
    add(CreateFloatField("", "Min Cord Fade ", VELTO_FIELD_OFFSET(C, minCordFade_)), 0);
    add(CreateFloatField("", "Max Cord Fade ", VELTO_FIELD_OFFSET(C, maxCordFade_)), 0);
    add(CreateFloatField("", "Cord Fade Frequency", VELTO_FIELD_OFFSET(C, cordFadeFrequency_)), 0);
    add(CreateBoolField("", "Allow Touch Grab", VELTO_FIELD_OFFSET(C, allowTouchGrab_)), 0);
    add(CreateIntField("", "Locked Connector Cursor", VELTO_FIELD_OFFSET(C, lockedCursor_)), kFieldFlag40);
    CClassTypeInfo::BeginGroup("Coords Params");
    // In this group "Width" is the rope's length, not its thickness; the thickness is "Cord Width"
    // above. CreateCord passes them on as the rope widget's width and height.
    add(CreateIntField("Coords Params", "Width", VELTO_FIELD_OFFSET(C, cordLength_)), 0);
    add(CreateIntField("Coords Params", "JointsCount", VELTO_FIELD_OFFSET(C, joints_)), 0);
    add(CreateIntField("Coords Params", "Iterations", VELTO_FIELD_OFFSET(C, iterations_)), 0);
    add(CreateIntField("Coords Params", "CorectLevels", VELTO_FIELD_OFFSET(C, levels_)), 0);
    add(CreateFloatField("Coords Params", "Force", VELTO_FIELD_OFFSET(C, force_)), 0);
    add(CreateBoolField("Coords Params", "Use new Physics", VELTO_FIELD_OFFSET(C, newPhysics_)), 0);
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Allow Fast Grab", VELTO_FIELD_OFFSET(C, allowFastGrab_)), 0);
    // The registration stands to the left of && ok, so it runs even after an earlier failure. With
    // the operands the other way round, the short circuit would leave the field out.
    ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kGridLinksGroup)),
                                       kFieldFlagEditorKind1),
                       FindClassListProvider("CCableLink")) != nullptr &&
         ok;
    ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CParticleEffect2D>(
                                 "", "Correct Connector FX", VELTO_FIELD_OFFSET(C, correctFx_))),
                             "Target ParticleEffect to be played when connector is put in the right place.") !=
             nullptr &&
         ok;
    add(CreateBoolField("", "Need Init", VELTO_FIELD_OFFSET(C, needInit_)), kFieldFlagReported);
    add(CreateReferenceVectorField<CCableConnector>("", "Connected Matrix", VELTO_FIELD_OFFSET(C, matrix_)),
        kFieldFlagReported);
    add(CreateVectorField<std::string>("", "Textures Order", VELTO_FIELD_OFFSET(C, texturesOrder_)),
        kFieldFlagReported);
    add(CreateReferenceVectorField<CPanel>("", "Symbols", VELTO_FIELD_OFFSET(C, symbols_)), kFieldFlagReported);
    add(CreateReferenceVectorField<CPanel>("", "Upper Symbols", VELTO_FIELD_OFFSET(C, upperSymbols_)),
        kFieldFlagReported);
    for (const char* event : {"OnWrongMove", "OnGoodMove", "OnCablePick", "OnBlockedPick", "OnCableDrop"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CCablesMinigame::CCablesMinigame() = default;
CCablesMinigame::~CCablesMinigame() = default;

bool CCablesMinigame::IsEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // An object outside any hierarchy counts as in play, not as in the editor.
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// The grid.

std::int32_t CCablesMinigame::CellCount() const { return columns_ * rows_; }

float CCablesMinigame::GetCellWidth() const {
    // A grid with no columns gives 0 instead of a division by zero; DropConnector treats a zero
    // cell size as a drop off the board.
    return columns_ != 0 ? GetWidth() / static_cast<float>(columns_) : 0.0f;
}

float CCablesMinigame::GetCellHeight() const { return rows_ != 0 ? GetHeight() / static_cast<float>(rows_) : 0.0f; }

// Tells whether x, y can be used as an index into matrix_. The bounds on x matter by themselves:
// with 4 columns, x = 5, y = 0 would give index 5, which is really column 1 of row 1.
bool CCablesMinigame::InGrid(std::int32_t x, std::int32_t y) const {
    if (x < 0 || x >= columns_ || y < 0 || y >= rows_)
        return false;
    // The table can be smaller than the grid, for instance while it is still empty before the
    // board is built, so the index is tested against its real size too.
    return static_cast<std::size_t>(x + y * columns_) < matrix_.size();
}

// The cell's centre in world space. With cells 100 wide and no shift, column 2 has its centre at
// local x = 2.5 * 100 = 250.
vec2 CCablesMinigame::GetCellCenter(std::int32_t x, std::int32_t y) const {
    const vec2 local{(static_cast<float>(x) + 0.5f) * GetCellWidth() + connectorsShift_.x,
                     (static_cast<float>(y) + 0.5f) * GetCellHeight() + connectorsShift_.y};
    return LocalToWorld(local, true);
}

std::shared_ptr<CCableConnector> CCablesMinigame::GetConnectorAt(std::int32_t x, std::int32_t y) const {
    return InGrid(x, y) ? matrix_[static_cast<std::size_t>(x + y * columns_)].Lock() : nullptr;
}

void CCablesMinigame::ClearMatrixEntryOf(const std::shared_ptr<CCableConnector>& plug) {
    // A plug holds at most one entry, as PutInCell clears the old one before it writes the new
    // one, so the search ends at the first match.
    for (reference_ptr<CCableConnector>& entry : matrix_)
        if (entry.Lock() == plug) {
            entry = reference_ptr<CCableConnector>();
            return;
        }
}

// Makes the cell the plug's own: table entry, position, home and current cell. It checks neither
// the range nor an occupant, so callers must have tested InGrid and dealt with a plug already
// there, whose entry is overwritten.
void CCablesMinigame::PutInCell(std::int32_t x, std::int32_t y, const std::shared_ptr<CCableConnector>& plug) {
    // The old entry goes first. Otherwise the plug would stand in two cells and its former one
    // would go on refusing other plugs.
    ClearMatrixEntryOf(plug);
    matrix_[static_cast<std::size_t>(x + y * columns_)] = plug;
    plug->SetPositionAbsolute(GetCellCenter(x, y));
    plug->SetHome(x, y);
    plug->SetCell(x, y);
}

// Puts the plug into a free cell, or back into the one it already holds; a cell with another plug
// is refused and nothing changes.
bool CCablesMinigame::PlaceConnectorAt(std::int32_t x, std::int32_t y, const std::shared_ptr<CCableConnector>& plug) {
    if (!plug || !InGrid(x, y))
        return false;
    const std::shared_ptr<CCableConnector> occupant = GetConnectorAt(x, y);
    if (occupant && occupant != plug)
        return false;
    PutInCell(x, y, plug);
    return true;
}

// Takes over an occupied cell and returns the plug pushed out of it. Null means that nothing was
// moved: the cell is free, holds this very plug, or holds a correct one while lockCorrect_ is on.
// DropConnector then tries PlaceConnectorAt.
std::shared_ptr<CCableConnector> CCablesMinigame::MoveConnectorTo(std::int32_t x, std::int32_t y,
                                                                  const std::shared_ptr<CCableConnector>& plug) {
    if (!plug || !InGrid(x, y))
        return nullptr;
    const std::shared_ptr<CCableConnector> occupant = GetConnectorAt(x, y);
    if (!occupant || occupant == plug || (lockCorrect_ && occupant->IsAtCorrectPlace()))
        return nullptr;
    PutInCell(x, y, plug);
    // The pushed plug's table entry was overwritten by PutInCell, so its cell is set to -1, -1 to
    // say that it is on no cell. Its home is left alone.
    occupant->SetCell(-1, -1);
    return occupant;
}

void CCablesMinigame::ReturnConnectorHome(const std::shared_ptr<CCableConnector>& plug) {
    if (!plug)
        return;
    // The home cell may have been taken by another plug. The placement then fails and the win
    // check is skipped, but the plug's own state is still refreshed below.
    if (PlaceConnectorAt(plug->GetHomeX(), plug->GetHomeY(), plug))
        CheckWin();
    OnConnectorPlaced(plug);
}

// Plays a copy of the effect at the plug, so the original stays as a template and several copies
// can run at once. With no effect set, or one without a parent, nothing happens.
void CCablesMinigame::PlayCorrectEffect(const std::shared_ptr<CCableConnector>& plug) {
    const std::shared_ptr<CParticleEffect2D> effect = correctFx_.Lock();
    const std::shared_ptr<CHierarchyObject> parent = effect ? effect->GetParent() : nullptr;
    if (!parent)
        return;
    const std::shared_ptr<CParticleEffect2D> clone = CloneParticleEffect2D(parent, effect);
    if (!clone)
        return;
    const std::int32_t templateIndex = effect->GetIndexInParent(effect.get());
    // Steps the copy back among its siblings until it reaches the template's index, so it takes
    // the template's place in the order. The loop also ends when MoveBackward reports that it
    // can't go further.
    while (clone->GetIndexInParent(clone.get()) > templateIndex && clone->MoveBackward()) {
    }
    clone->SetPositionAbsolute(plug->GetPositionAbsolute());
    // Nothing here keeps the copy, so it is set to delete itself.
    clone->SetAutoDelete(true);
    clone->Play();
}

// Settles a released plug: into the cell under it, in exchange for the plug there if allowDisplace
// is on, or back home. The return value is the plug pushed out, which is now on no cell and is
// left to the caller; null means there is none.
std::shared_ptr<CCableConnector> CCablesMinigame::DropConnector(const std::shared_ptr<CCableConnector>& plug,
                                                                bool allowDisplace) {
    if (!IsInteractive() || !plug)
        return nullptr;
    const vec2 local = WorldToLocal(plug->GetPositionAbsolute(), true);
    const float cellWidth = GetCellWidth();
    const float cellHeight = GetCellHeight();
    // Truncation toward zero: up to a cell left of or above the board still counts as 0.
    const float columnValue = cellWidth != 0.0f ? std::trunc(local.x / cellWidth) : -1.0f;
    const float rowValue = cellHeight != 0.0f ? std::trunc(local.y / cellHeight) : -1.0f;
    // The range is tested on the floats, before the casts, because casting a value too large for
    // an int32 is undefined. A NaN fails these comparisons as well, and so does the -1 given for a
    // zero cell size. With cells of 100 by 80, a local point of 250, 90 gives column 2, row 1.
    if (!(columnValue >= 0.0f && columnValue < static_cast<float>(columns_) && rowValue >= 0.0f &&
          rowValue < static_cast<float>(rows_))) {
        ReturnConnectorHome(plug);
        UpdateSymbols();
        return nullptr;
    }
    const std::int32_t column = static_cast<std::int32_t>(columnValue);
    const std::int32_t row = static_cast<std::int32_t>(rowValue);
    std::shared_ptr<CCableConnector> pushed = allowDisplace ? MoveConnectorTo(column, row, plug) : nullptr;
    // A null pushed plug can mean a free cell or a refused exchange. PlaceConnectorAt settles
    // which: it accepts the free cell and refuses the occupied one, and the plug goes home.
    if (!pushed && !PlaceConnectorAt(column, row, plug))
        ReturnConnectorHome(plug);
    // Asked only after the plug has its final cell, so the effect appears where the plug came to
    // rest.
    if (plug->IsAtCorrectPlace())
        PlayCorrectEffect(plug);
    CheckWin();
    OnConnectorPlaced(plug);
    return pushed;
}

// Refreshes the plug's look and, once it and the plug at the other end of its cable are both in
// their correct places, completes the cable. Each early return means that the pair isn't complete
// yet.
void CCablesMinigame::OnConnectorPlaced(const std::shared_ptr<CCableConnector>& plug) {
    if (!plug)
        return;
    plug->UpdateCorrectWidget();
    if (!plug->IsAtCorrectPlace())
        return;
    const std::shared_ptr<CCableConnector> lined = plug->GetLinedConnector();
    if (!lined)
        return;
    lined->UpdateCorrectWidget();
    if (!lined->IsAtCorrectPlace())
        return;
    // The pair is locked together, and only when both ends are right; a single correct plug isn't
    // locked here.
    if (lockCorrect_) {
        plug->SetLocked(true);
        lined->SetLocked(true);
    }
    const std::shared_ptr<CCableLink> link = plug->GetLink();
    if (const std::shared_ptr<CPhysicsCableObject> cord = link ? link->GetCord() : nullptr)
        if (minCordFade_ != maxCordFade_)
            cord->SetAdditiveVisible(true);
}

void CCablesMinigame::CheckWin() {
    bool all = true;
    for (const std::shared_ptr<CCableLink>& link : links_)
        if (link)
            all = link->CheckLink() && all;
    UpdateSymbols();
    if (all)
        Finish();
}

// Puts each plug into its link's own start or end cell and finishes the game.
void CCablesMinigame::Solve() {
    if (!IsInteractive())
        return;
    // The whole table is emptied before any plug is placed. PlaceConnectorAt refuses a cell held
    // by another plug, so with two plugs in each other's cells neither could be moved.
    for (reference_ptr<CCableConnector>& entry : matrix_)
        entry = reference_ptr<CCableConnector>();
    for (const std::shared_ptr<CCableLink>& link : links_) {
        if (!link)
            continue;
        if (const std::shared_ptr<CCableConnector> a = link->GetConnectorA())
            PlaceConnectorAt(link->GetStartX(), link->GetStartY(), a);
        if (const std::shared_ptr<CCableConnector> b = link->GetConnectorB())
            PlaceConnectorAt(link->GetEndX(), link->GetEndY(), b);
    }
    // The links are checked in a second pass, when all the plugs stand in their final cells.
    for (const std::shared_ptr<CCableLink>& link : links_)
        if (link)
            link->CheckLink();
    UpdateSymbols();
    Finish();
}

void CCablesMinigame::Finish() {
    // The input reset is asked for before the base class finishes, as IsInteractive is what tells
    // a first finish from a repeated one.
    if (IsInteractive())
        if (const std::shared_ptr<IWidgetsInputManager> input = CablesInputManager())
            input->RequestReset();
    CBaseMinigame::Finish();
}

void CCablesMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    // A negative count is raised to 0 first; cast straight to size_t it would become a huge number
    // and each link would be shown.
    const std::size_t shown = static_cast<std::size_t>(std::max(missingCables_, 0));
    // Shows the cables at the front of the list that BuildBoardOnce may have hidden, using the
    // same missingCables_ limit. With a count of 2, these are links 0 and 1.
    for (std::size_t i = 0; i < links_.size() && i < shown; ++i)
        if (links_[i])
            links_[i]->SetCableVisible(true);
    UpdateSymbols();
}

// Binds an edited grid or image size to its range. Fields with other names go to the base class
// and are otherwise left alone.
void CCablesMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // Points at the member to check. It stays null for fields that have no range here, which ends
    // the method below.
    std::int32_t* value = nullptr;
    std::int32_t low = 0;
    std::int32_t high = 0;
    if (name == "Vertical Count" || name == "Horizontal Count") {
        value = name == "Vertical Count" ? &columns_ : &rows_;
        low = kMinCount;
        high = kMaxCount;
    } else if (name == "Images Width" || name == "Images Height") {
        value = name == "Images Width" ? &imagesWidth_ : &imagesHeight_;
        low = kMinImageSize;
        high = kMaxImageSize;
    }
    if (value == nullptr || (*value >= low && *value <= high))
        return;
    *value = std::clamp(*value, low, high);
    // Sends the notification again so that the base class also handles the corrected value. The
    // value is in range on this second pass, so it returns at the test above and the recursion
    // ends.
    OnNotification(field);
}

bool CCablesMinigame::ApplyUnknownProperty(const std::string& name, const std::string& group,
                                           const std::string& text) {
    // Takes a property that has no field of its own and expresses it as a missing-cable count of
    // 1. Other names go on to the base class.
    if (name == "Hide First Cable" && group.empty()) {
        missingCables_ = 1;
        return true;
    }
    return CBaseMinigame::ApplyUnknownProperty(name, group, text);
}

// The board set-up.

void CCablesMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // A stored grid size is bound as an edit binds it: the cell count sizes the board's table.
    columns_ = std::clamp(columns_, kMinCount, kMaxCount);
    rows_ = std::clamp(rows_, kMinCount, kMaxCount);
    // In the editor the links aren't gathered and no plugs or ropes are made; only the grid size
    // is bound.
    if (IsEditor())
        return;
    // The links are gathered again at each load in play, while the board is built only if
    // needInit_ is still set. A board that arrives with it cleared keeps its loaded state.
    links_.clear();
    if (const std::shared_ptr<CHierarchyObjectCollection> group =
            CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField(kGridLinksGroup)))
        for (const std::shared_ptr<CHierarchyObject>& member : group->GetObjects())
            if (std::shared_ptr<CCableLink> link = DynamicCast<CCableLink>(member))
                links_.push_back(std::move(link));
    if (needInit_) {
        BuildBoardOnce();
        needInit_ = false;
    }
}

// Orders a cable's two plugs by column, the one further left going first. With x in column 3 and y
// in column 1 the call is SetConnectors(y, x). Equal columns, or a missing plug, also give y, x.
void CCablesMinigame::AssignEnds(const std::shared_ptr<CCableLink>& link, const std::shared_ptr<CCableConnector>& x,
                                 const std::shared_ptr<CCableConnector>& y) {
    if (x && y && x->GetConnectorX() < y->GetConnectorX())
        link->SetConnectors(x, y);
    else
        link->SetConnectors(y, x);
}

// Builds the board in an order that matters: the table is sized first, then the symbols, then the
// cables that start connected in their own cells, and last the loose ones in cells still free.
void CCablesMinigame::BuildBoardOnce() {
    const std::shared_ptr<CCablesMinigame> self = DynamicCast<CCablesMinigame>(GetSelf());
    // CreateConnector writes into this table only for indices inside it, so it must have its full
    // size before the first plug is made.
    matrix_.assign(static_cast<std::size_t>(std::max(CellCount(), 0)), reference_ptr<CCableConnector>());
    ShuffleTextures();
    BuildSymbols();
    const std::shared_ptr<CHierarchyObject> root = GridConnectorsRoot(*this);
    // A cable needs two cells, so the grid limits how many can be built: 4 by 3 cells make 12,
    // enough for 6 cables. Links past that number get no plugs or rope.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(CellCount(), 0) / 2), links_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::shared_ptr<CCableLink>& link = links_[i];
        if (!link)
            continue;
        link->SetMinigame(self);
        link->ComputeCells();
        // Connected cables are done in full before any loose one. CreateConnector doesn't look for
        // an occupant, so a loose plug placed earlier could lose its table entry to one of them.
        if (!link->IsInitiallyConnected())
            continue;
        // Cells are numbered row by row: with 4 columns, column 1 of row 2 is 1 + 2 * 4 = 9.
        const std::shared_ptr<CCableConnector> x = CreateConnector(link->GetStartX() + link->GetStartY() * columns_, root);
        const std::shared_ptr<CCableConnector> y = CreateConnector(link->GetEndX() + link->GetEndY() * columns_, root);
        if (x) {
            // Both plugs exist by now, since each is given the other as its partner.
            x->SetLink(link->GetCableColor(), y, link);
            x->SetLocked(lockCorrect_);
        }
        if (y) {
            y->SetLink(link->GetCableColor(), x, link);
            y->SetLocked(lockCorrect_);
        }
        AssignEnds(link, x, y);
        CreateCord(link, root);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::shared_ptr<CCableLink>& link = links_[i];
        if (!link || link->IsInitiallyConnected())
            continue;
        const std::int32_t start = link->GetStartX() + link->GetStartY() * columns_;
        const std::int32_t end = link->GetEndX() + link->GetEndY() * columns_;
        // The cable's own start and end cells are passed as cells to avoid, so that a loose plug
        // doesn't start out solved while other cells can be drawn.
        const std::shared_ptr<CCableConnector> x = CreateConnectorInRandomCell(start, end, root);
        // The first plug is already in matrix_ at this point, which keeps the second out of its
        // cell.
        const std::shared_ptr<CCableConnector> y = CreateConnectorInRandomCell(start, end, root);
        if (x)
            x->SetLink(link->GetCableColor(), y, link);
        if (y)
            y->SetLink(link->GetCableColor(), x, link);
        AssignEnds(link, x, y);
        CreateCord(link, root);
        // Only loose cables can be hidden, but the index counts all links: with missingCables_ at
        // 2 and link 0 connected, just link 1 is hidden.
        if (static_cast<std::int32_t>(i) < missingCables_)
            link->SetCableVisible(false);
    }
    for (const std::shared_ptr<CCableLink>& link : links_) {
        if (!link)
            continue;
        link->MoveConnectorsFirst();
        if (const std::shared_ptr<CPhysicsCableObject> cord = link->GetCord()) {
            cord->SetMinFade(minCordFade_);
            cord->SetMaxFade(maxCordFade_);
            cord->SetFadeFreq(cordFadeFrequency_);
            // The additive layer starts on only for cables that start connected; for the others
            // OnConnectorPlaced or OnEnter switches it on.
            cord->SetAdditiveVisible(link->IsInitiallyConnected() && minCordFade_ != maxCordFade_);
        }
    }
    UpdateSymbols();
}

// Fills texturesOrder_ with the symbol textures in random order, one for each cell in row order.
// symbolsTextures_ keeps its own order, which FindSymbolCell relies on.
void CCablesMinigame::ShuffleTextures() {
    texturesOrder_ = symbolsTextures_;
    const std::size_t m = texturesOrder_.size();
    // When there is one displayed symbol for each texture, both lists go through the same moves
    // and stay matched by index, as GetCellTexture needs.
    const bool alike = displayedSymbols_.size() == m;
    // The first k items are those not yet drawn; each step moves one of them to the back. From A,
    // B, C, drawing j = 0 gives B, C, A; then j = 1 gives B, A, C; then j = 0 gives A, C, B. The
    // last step, with k = 1, is still needed to bring the remaining item behind the others.
    for (std::size_t k = m; k >= 1; --k) {
        const std::size_t j = static_cast<std::size_t>(EngineRand()) % k;
        // The copy is added before the original is erased, because index j names another item
        // after the erase. The length is back to m at the end of each step.
        texturesOrder_.push_back(texturesOrder_[j]);
        texturesOrder_.erase(texturesOrder_.begin() + static_cast<std::ptrdiff_t>(j));
        if (alike) {
            displayedSymbols_.push_back(displayedSymbols_[j]);
            displayedSymbols_.erase(displayedSymbols_.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

// Makes one symbol picture as a child of the board, or returns null if the hierarchy can't.
// Callers set its texture and place.
std::shared_ptr<CPanel> CCablesMinigame::MakeSymbolPanel(const std::string& name) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    const std::shared_ptr<CPanel> panel =
        DynamicCast<CPanel>(hierarchy->NewObjectOfClass(name, ClassInfoOf<CPanel>(), DynamicCast<CHierarchyObject>(GetSelf())));
    if (!panel)
        return nullptr;
    panel->SetWidth(static_cast<float>(imagesWidth_));
    panel->SetHeight(static_cast<float>(imagesHeight_));
    panel->SetAlphaBlendMode(1);
    // The pictures are only for show and must not take input meant for the plugs.
    panel->SetNoInput(true);
    return panel;
}

// Makes a picture for each cell that has a texture, and two hidden pictures for each row of the
// grid, which UpdateSymbols gives to the cables' two ends.
void CCablesMinigame::BuildSymbols() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    while (!symbols_.empty()) {
        if (const std::shared_ptr<CPanel> old = symbols_.front().Lock())
            if (hierarchy != nullptr)
                hierarchy->DeleteObject(old);
        // The entry is dropped whether or not its panel still exists, so the loop always ends.
        symbols_.erase(symbols_.begin());
    }
    const float cellWidth = GetCellWidth();
    const float cellHeight = GetCellHeight();
    const float halfWidth = static_cast<float>(imagesWidth_) / 2.0f;
    const float halfHeight = static_cast<float>(imagesHeight_) / 2.0f;
    for (std::int32_t i = 0; i < CellCount() && static_cast<std::size_t>(i) < texturesOrder_.size(); ++i) {
        const std::shared_ptr<CPanel> panel = MakeSymbolPanel("Symbol");
        if (!panel)
            break;
        panel->SetTexture(texturesOrder_[static_cast<std::size_t>(i)]);
        // The panel is placed by its corner, hence half the image size comes off the cell's
        // centre. With 4 columns, cells 100 wide and images 60 wide, index 5 is column 1 of row 1
        // and x = 1.5 * 100 - 30 = 120, plus the shift. The loop runs only for a positive cell
        // count, so columns_ isn't 0 here.
        panel->SetPosition({(static_cast<float>(i % columns_) + 0.5f) * cellWidth - halfWidth + imagesShift_.x,
                            (static_cast<float>(i / columns_) + 0.5f) * cellHeight - halfHeight + imagesShift_.y});
        symbols_.emplace_back(panel);
    }
    for (std::int32_t j = 0; j < 2 * rows_; ++j) {
        const std::shared_ptr<CPanel> panel = MakeSymbolPanel("MainSymbol");
        if (!panel)
            break;
        panel->SetVisible(false);
        panel->SetPivotInCenter(true);
        // Two neighbouring panels share one marker and one place: j = 4 and j = 5 both give a = 2.
        const std::size_t a = static_cast<std::size_t>(j / 2);
        const std::shared_ptr<CWidget> marker = a < markers_.size() ? markers_[a].Lock() : nullptr;
        // Without a marker the panel goes above the grid, over column a. With cells 100 high and
        // images 60 high, y is -50 - 30 = -80.
        if (marker)
            panel->SetPositionAbsolute(marker->GetPositionAbsolute());
        else
            panel->SetPosition({(static_cast<float>(a) + 0.5f) * cellWidth - halfWidth,
                                -cellHeight / 2.0f - halfHeight});
        upperSymbols_.emplace_back(panel);
    }
}

std::shared_ptr<CCableConnector> CCablesMinigame::CloneConnector(const std::shared_ptr<CCableConnector>& plugTemplate,
                                                                 const std::shared_ptr<CHierarchyObject>& parent) {
    CHierarchy* hierarchy = parent ? parent->GetOwningHierarchy() : nullptr;
    if (hierarchy == nullptr || !plugTemplate)
        return nullptr;
    return DynamicCast<CCableConnector>(hierarchy->CloneObject(plugTemplate, parent));
}

// Makes a plug from the reference connector, or a plain one if none is set, and registers it in
// the given cell. With a cell outside the table the plug is still returned, but it has no cell,
// home or position set here.
std::shared_ptr<CCableConnector> CCablesMinigame::CreateConnector(std::int32_t cell,
                                                                  const std::shared_ptr<CHierarchyObject>& parent) {
    std::shared_ptr<CCableConnector> plug;
    if (const std::shared_ptr<CCableConnector> plugTemplate = referenceConnector_.Lock())
        plug = CloneConnector(plugTemplate, parent);
    else if (CHierarchy* hierarchy = GetOwningHierarchy())
        plug = DynamicCast<CCableConnector>(
            hierarchy->NewObjectOfClass("Connector", ClassInfoOf<CCableConnector>(), parent));
    if (!plug)
        return nullptr;
    plug->SetMinigame(DynamicCast<CCablesMinigame>(GetSelf()));
    // Input is switched on explicitly, so a clone can be grabbed even if its template is set to
    // take none.
    plug->SetNoInput(false);
    if (cell >= 0 && static_cast<std::size_t>(cell) < matrix_.size() && columns_ > 0) {
        const std::int32_t x = cell % columns_;
        const std::int32_t y = cell / columns_;
        plug->SetPositionAbsolute(GetCellCenter(x, y));
        plug->SetCell(x, y);
        plug->SetHome(x, y);
        // The entry is written without a look at what it held, so callers pass a cell that is
        // free.
        matrix_[static_cast<std::size_t>(cell)] = plug;
    }
    return plug;
}

// Makes a plug in a random free cell, avoiding the two given ones as long as luck allows. It
// returns null when the table is empty or full.
std::shared_ptr<CCableConnector> CCablesMinigame::CreateConnectorInRandomCell(
    std::int32_t avoidA, std::int32_t avoidB, const std::shared_ptr<CHierarchyObject>& parent) {
    const std::int32_t count = static_cast<std::int32_t>(matrix_.size());
    if (count == 0)
        return nullptr;
    std::int32_t chosen = -1;
    // The number of draws is limited, because on a crowded board the only free cells may be the
    // two to avoid and the loop would never end.
    for (std::int32_t draw = 0; draw < kRandomCellDraws && chosen < 0; ++draw) {
        const std::int32_t k = EngineRand() % count;
        if (!matrix_[static_cast<std::size_t>(k)].Lock() && k != avoidA && k != avoidB)
            chosen = k;
    }
    // When the draws find nothing, the first free cell is taken and the two to avoid are no longer
    // left out: a plug in its own cell is better than none.
    for (std::int32_t k = 0; k < count && chosen < 0; ++k)
        if (!matrix_[static_cast<std::size_t>(k)].Lock())
            chosen = k;
    if (chosen < 0)
        return nullptr;
    return CreateConnector(chosen, parent);
}

// Makes the link's rope with the board's settings and hands it to the link. False means that there
// was no link, no hierarchy or no new object, and the link's rope is then unchanged.
bool CCablesMinigame::CreateCord(const std::shared_ptr<CCableLink>& link, const std::shared_ptr<CHierarchyObject>& parent) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!link || hierarchy == nullptr)
        return false;
    const std::shared_ptr<CPhysicsCableObject> cord =
        DynamicCast<CPhysicsCableObject>(hierarchy->NewObjectOfClass("Cord", ClassInfoOf<CPhysicsCableObject>(), parent));
    if (!cord)
        return false;
    cord->SetWidth(static_cast<float>(cordLength_));
    cord->SetHeight(cordWidth_);
    cord->SetUseNewPhysics(newPhysics_);
    cord->SetTexture(cordTexture_);
    cord->SetAdditiveTexture(cordAdditiveTexture_);
    cord->SetSegmentsCount(joints_);
    cord->SetCorrectIterations(iterations_);
    cord->SetCorrectLevels(levels_);
    cord->LockCordChanges();
    cord->SetForce(force_);
    cord->SetColor(link->GetCableColor());
    // Made during a load, the rope misses its own set-up's "No Input" and would hide the plugs.
    cord->SetNoInput(true);
    link->SetCord(cord);
    return true;
}

// The symbols.

void CCablesMinigame::UpdateSymbols() {
    for (const reference_ptr<CPanel>& entry : upperSymbols_)
        if (const std::shared_ptr<CPanel> panel = entry.Lock())
            panel->SetVisible(false);
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const std::shared_ptr<CCableLink>& link = links_[i];
        if (!link)
            continue;
        // The result isn't used here; the call lets each link bring its own state up to date, also
        // when the caller isn't checking for a win.
        link->CheckLink();
        const std::shared_ptr<CCableConnector> ends[] = {link->GetConnectorA(), link->GetConnectorB()};
        for (std::size_t side = 0; side < 2; ++side) {
            // Link i owns panels 2i and 2i + 1, so link 3 uses 6 and 7. Links with no panel of
            // that index are passed over.
            const std::size_t index = 2 * i + side;
            const std::shared_ptr<CPanel> panel = index < upperSymbols_.size() ? upperSymbols_[index].Lock() : nullptr;
            const std::shared_ptr<CCableConnector>& plug = ends[side];
            if (!panel || !plug)
                continue;
            panel->SetTexture(GetCellTexture(plug->GetConnectorX(), plug->GetConnectorY()));
            panel->SetVisible(!plug->IsCarried() && plug->IsVisible());
        }
    }
}

std::string CCablesMinigame::GetCellTexture(std::int32_t x, std::int32_t y) const {
    // The bounds are tested here and not by InGrid, because the lookup is in the texture list and
    // shouldn't depend on the size of matrix_.
    if (x < 0 || x >= columns_ || y < 0 || y >= rows_)
        return std::string();
    const std::size_t k = static_cast<std::size_t>(x + y * columns_);
    // There may be fewer textures than cells; the cells left over give an empty string.
    if (k >= texturesOrder_.size())
        return std::string();
    return displayedSymbols_.size() == texturesOrder_.size() ? displayedSymbols_[k] : texturesOrder_[k];
}

// Finds the cell the shuffle gave to a symbol, named by its index in the unshuffled list. On false
// the two outputs are left untouched.
bool CCablesMinigame::FindSymbolCell(std::int32_t symbol, std::int32_t& outX, std::int32_t& outY) const {
    if (symbol < 0 || static_cast<std::size_t>(symbol) >= symbolsTextures_.size() ||
        static_cast<std::size_t>(symbol) >= texturesOrder_.size() || columns_ <= 0)
        return false;
    const std::string& wanted = symbolsTextures_[static_cast<std::size_t>(symbol)];
    // The search is by texture name, so if two symbols share a texture, both lead to the first
    // cell that has it. A find at index 6 with 4 columns gives column 2, row 1.
    const auto found = std::find(texturesOrder_.begin(), texturesOrder_.end(), wanted);
    if (found == texturesOrder_.end())
        return false;
    const std::int32_t i = static_cast<std::int32_t>(found - texturesOrder_.begin());
    outX = i % columns_;
    outY = i / columns_;
    return true;
}

// Entry and the editor's guide.

void CCablesMinigame::OnEnter() {
    CBaseMinigame::OnEnter();
    // Runs once for this object: the ropes are simulated ahead in one go, so they have already
    // settled when play starts.
    if (settlePending_) {
        const std::size_t settled = std::min(static_cast<std::size_t>(std::max(columns_, 0)), links_.size());
        for (std::size_t i = 0; i < settled; ++i) {
            const std::shared_ptr<CCableLink>& link = links_[i];
            const std::shared_ptr<CPhysicsCableObject> cord = link ? link->GetCord() : nullptr;
            if (!cord)
                continue;
            // The rope is updated from its link before the simulation, so that it settles for the
            // plugs' current places.
            link->UpdateCord();
            cord->Simulate(kSettleSteps, kSettleStep);
        }
        settlePending_ = false;
    }
    // Switches the additive layer on for cables whose two plugs are both correct on entry,
    // including those of a board that was loaded without being built. Each such cable is met
    // twice, once for each plug, which does no harm.
    for (const reference_ptr<CCableConnector>& entry : matrix_) {
        const std::shared_ptr<CCableConnector> plug = entry.Lock();
        if (!plug || !plug->IsAtCorrectPlace())
            continue;
        const std::shared_ptr<CCableConnector> lined = plug->GetLinedConnector();
        const std::shared_ptr<CCableLink> link = plug->GetLink();
        const std::shared_ptr<CPhysicsCableObject> cord = link ? link->GetCord() : nullptr;
        if (lined && lined->IsAtCorrectPlace() && cord && minCordFade_ != maxCordFade_)
            cord->SetAdditiveVisible(true);
    }
}

// Draws the grid as a guide in the editor only; in play just the base class draws.
void CCablesMinigame::Render() {
    CBaseMinigame::Render();
    if (!IsEditor())
        return;
    const std::shared_ptr<IGfxRenderer> renderer = CablesRenderer();
    if (!renderer)
        return;
    const vec2 origin = GetPositionAbsolute();
    // The cell size is converted as a vector, not as a point, so it follows the board's scale
    // without its position being added.
    const float w = LocalVectorToWorld({GetCellWidth(), 0.0f}).x;
    const float h = LocalVectorToWorld({0.0f, GetCellHeight()}).y;
    const vec2 extent = LocalVectorToWorld({GetWidth(), GetHeight()});
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The bound is inclusive, as n rows need n + 1 lines to close the last one. The same goes for
    // the columns below.
    for (std::int32_t i = 0; i <= rows_; ++i) {
        const float y = origin.y + static_cast<float>(i) * h;
        renderer->AddDebugLine({origin.x, y}, {origin.x + extent.x, y}, green);
    }
    for (std::int32_t i = 0; i <= columns_; ++i) {
        const float x = origin.x + static_cast<float>(i) * w;
        renderer->AddDebugLine({x, origin.y}, {x, origin.y + extent.y}, green);
    }
    const vec2 corners[] = {origin, {origin.x + extent.x, origin.y}, {origin.x + extent.x, origin.y + extent.y},
                            {origin.x, origin.y + extent.y}};
    // The red frame is added after the green lines it covers; the remainder joins the last corner
    // back to the first.
    for (std::size_t i = 0; i < 4; ++i)
        renderer->AddDebugLine(corners[i], corners[(i + 1) % 4], red);
}

} // namespace Velto
