/*
 * Turns authored connections between nodes into edge lists and searches them for the cheapest
 * route. Loading the graph runs RebuildGraph, which gathers connections, gives each node they name
 * an index and stores costs in the edges. FindPath then works on those indices, reading the active
 * flags as it goes, so switching a node or connection needs no rebuild. A connection created
 * outside loading looks up its nearest graph and has its stored edges refreshed there. Edge lists,
 * node list and search records share the node index, so their order must stay in step.
 */
#include "game/diary/graph.h"

#include "core/kyve_interface.h"
#include "game/diary/graph_character.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Velto {

VELTO_RTTI_CLASS(CGraphNode, CWidget, "CGraphNode", 0);
VELTO_RTTI_CLASS(CGraphConnection, CHierarchyObject, "CGraphConnection", 0);
VELTO_RTTI_CLASS(CGraph, CHierarchyObject, "CGraph", 0);

namespace {

// Filled in by RegisterMembers and handed out by ActiveField, so the handles are unassigned until
// the classes are registered.
CFieldHandle nodeActiveField;
CFieldHandle connectionActiveField;

// Lower limit for a divisor: GetCost divides by the mean of two scales, which this keeps above
// zero.
constexpr float kSmallestScale = 0.01f;

// Registers an event under one name twice, as an action group and as a trigger, because FireEnter
// and FireLeave address both by that name. The group result is kept in a variable so the trigger
// is added even when the group failed.
bool AddNodeEvent(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name) {
    const bool group = AddActionGroupField(classInfo, "Events", name) != nullptr;
    return classInfo->AddTrigger(CreateVoidTriggerDef(name)) != nullptr && group;
}

// Null means "draw nothing" to the Update methods: the debug flag is off, or there is no engine
// core yet to ask.
std::shared_ptr<IGfxRenderer> DebugRenderer() {
    if (!HasDebugFlags(1))
        return nullptr;
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetRenderer() : nullptr;
}

// Channels are given as 0 to 255 and scaled to 0 to 1; alpha is already 0 to 1 and passes through.
color Rgb(int r, int g, int b, float alpha) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, alpha};
}

vec2 Lerp(const vec2& a, const vec2& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

} // namespace

// Turns a direction by half a circle, diagonals included: kWalkForwardLeft (4) gives
// kWalkBackwardRight (7). Codes without a direction, such as kWalkIdle and kWalkCustom, come back
// unchanged, so a custom walk stays custom in both directions.
std::uint32_t OppositeWalkCode(std::uint32_t code) {
    switch (code) {
    case kWalkForward: return kWalkBackward;
    case kWalkBackward: return kWalkForward;
    case kWalkLeft: return kWalkRight;
    case kWalkRight: return kWalkLeft;
    case kWalkForwardLeft: return kWalkBackwardRight;
    case kWalkForwardRight: return kWalkBackwardLeft;
    case kWalkBackwardLeft: return kWalkForwardRight;
    case kWalkBackwardRight: return kWalkForwardLeft;
    default: return code;
    }
}

// Nodes.

bool CGraphNode::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGraphNode;
    CClassTypeInfo::BeginGroup("");
    const std::shared_ptr<CClassField> activeField =
        classInfo->AddField(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(C, active)));
    nodeActiveField.Assign(activeField);
    bool ok = activeField != nullptr;
    // The call stands left of "&& ok" so that it runs even after an earlier failure; swapped
    // round, one failed field would keep the later ones from being registered.
    ok = classInfo->AddField(CreateFloatField("", "Character Scale", VELTO_FIELD_OFFSET(C, characterScale))) !=
             nullptr &&
         ok;
    ok = AddNodeEvent(classInfo, "OnEnter") && ok;
    return AddNodeEvent(classInfo, "OnLeave") && ok;
}

const CFieldHandle& CGraphNode::ActiveField() { return nodeActiveField; }

CGraphNode::CGraphNode() = default;

CGraphNode::~CGraphNode() = default;

float CGraphNode::GetCharacterScale() const {
    // Zero or below would make every cost infinite, or negative.
    return characterScale > kSmallestScale ? characterScale : kSmallestScale;
}

void CGraphNode::MouseClick(std::int32_t button, const vec2& position) {
    // Click events can run actions that drop the last owner of this node; the extra reference
    // keeps it alive until the method returns.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CWidget::MouseClick(button, position);
    // Looked up after the click events, so a change of active character made by them already
    // counts.
    if (const std::shared_ptr<CGraphCharacter> character = GetActiveGraphCharacter()) {
        bool wait = false;
        character->GoTo(std::static_pointer_cast<CGraphNode>(GetSelf()), wait);
    }
}

// The trigger fires before the action group. Both can release the node, hence the reference held
// across the two calls.
void CGraphNode::FireEnter() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger("OnEnter");
    RunEventActions("OnEnter");
}

void CGraphNode::FireLeave() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger("OnLeave");
    RunEventActions("OnLeave");
}

void CGraphNode::Update(float seconds) {
    CWidget::Update(seconds);
    const std::shared_ptr<IGfxRenderer> renderer = DebugRenderer();
    if (!renderer)
        return;
    const vec2& at = GetPositionAbsolute();
    // Rounds the centre to whole units so the diamond's corners fall on whole coordinates: 12.6 +
    // 0.5 is cut to 13.
    const vec2 c{std::trunc(at.x + 0.5f), std::trunc(at.y + 0.5f)};
    // The hue tells whether the node takes input, the opacity whether it is active.
    const color ink = IsNoInput() ? Rgb(246, 101, 171, active ? 1.0f : 0.3f) : Rgb(251, 185, 23, active ? 1.0f : 0.3f);
    const vec2 left{c.x - 10.0f, c.y}, top{c.x, c.y - 10.0f}, right{c.x + 10.0f, c.y}, bottom{c.x, c.y + 10.0f};
    renderer->AddDebugLine(left, top, ink);
    renderer->AddDebugLine(top, right, ink);
    renderer->AddDebugLine(right, bottom, ink);
    renderer->AddDebugLine(bottom, left, ink);
}

// Connections.

bool CGraphConnection::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGraphConnection;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CGraphNode>("", "Start Node", VELTO_FIELD_OFFSET(C, startNode))) !=
              nullptr;
    ok = classInfo->AddField(CreateReferenceField<CGraphNode>("", "End Node", VELTO_FIELD_OFFSET(C, endNode))) !=
             nullptr &&
         ok;
    const std::shared_ptr<CClassField> activeField =
        classInfo->AddField(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(C, active)));
    connectionActiveField.Assign(activeField);
    ok = activeField != nullptr && ok;
    ok = classInfo->AddField(CreateBoolField("", "Bidirectional", VELTO_FIELD_OFFSET(C, bidirectional))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateUIntField("", "Custom Distance", VELTO_FIELD_OFFSET(C, customDistance))) !=
             nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateUIntField("", "Animation", VELTO_FIELD_OFFSET(C, animation))),
                         kFieldFlag40) != nullptr &&
         ok;
    return classInfo->AddField(CreateStringField("", "Custom Animation", VELTO_FIELD_OFFSET(C, customAnimation))) !=
               nullptr &&
           ok;
}

const CFieldHandle& CGraphConnection::ActiveField() { return connectionActiveField; }

CGraphConnection::CGraphConnection() = default;

CGraphConnection::~CGraphConnection() = default;

std::shared_ptr<CGraphNode> CGraphConnection::GetStartNode() const { return startNode.Lock(); }

std::shared_ptr<CGraphNode> CGraphConnection::GetEndNode() const { return endNode.Lock(); }

// A custom distance wins before the nodes are even looked at, so it gives a cost although one of
// them does not resolve. Otherwise the cost is the length divided by the mean of both character
// scales: length 100 with scales 1.0 and 0.5 gives 100.5 / 0.75 = 134. Smaller characters
// therefore make a stretch dearer.
std::int32_t CGraphConnection::GetCost() const {
    if (customDistance != 0)
        return static_cast<std::int32_t>(std::min<std::uint32_t>(customDistance, kMaxCost));
    const std::shared_ptr<CGraphNode> start = GetStartNode();
    const std::shared_ptr<CGraphNode> end = GetEndNode();
    if (!start || !end)
        return -1;
    const vec2 v = start->WorldToLocal(end->GetPositionAbsolute(), false);
    const float a = start->GetCharacterScale();
    const float s = a + (end->GetCharacterScale() - a) * 0.5f;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The added half rounds to the nearest whole number at scale 1, as the cast below cuts off the
    // fraction. A NaN fails the "less than" test that follows and so ends up as kMaxCost.
    const float cost = (length + 0.5f) / s;
    // A huge or broken position must not wrap into a negative cost.
    if (!(cost < static_cast<float>(kMaxCost)))
        return kMaxCost;
    return static_cast<std::int32_t>(cost);
}

// An authored code is returned as it is. For kWalkAuto the longer axis decides, and a tie counts
// as vertical. Negative y is up the screen: an offset of (30, -40) is vertical and gives
// kWalkForward.
std::uint32_t CGraphConnection::GetForwardWalkCode() const {
    if (animation != kWalkAuto)
        return animation;
    const std::shared_ptr<CGraphNode> start = GetStartNode();
    const std::shared_ptr<CGraphNode> end = GetEndNode();
    if (!start || !end)
        return kWalkNone;
    const vec2 d{end->GetPositionAbsolute().x - start->GetPositionAbsolute().x,
                 end->GetPositionAbsolute().y - start->GetPositionAbsolute().y};
    if (std::fabs(d.x) > std::fabs(d.y))
        return d.x < 0.0f ? kWalkLeft : kWalkRight;
    return d.y < 0.0f ? kWalkForward : kWalkBackward;
}

// Mirrors GetForwardWalkCode, with the equal case moved to the other side (>= here, < there). Even
// two nodes at the same spot thus get opposite codes: kWalkBackward forwards and kWalkForward
// backwards.
std::uint32_t CGraphConnection::GetBackwardWalkCode() const {
    if (animation != kWalkAuto)
        return OppositeWalkCode(animation);
    const std::shared_ptr<CGraphNode> start = GetStartNode();
    const std::shared_ptr<CGraphNode> end = GetEndNode();
    if (!start || !end)
        return kWalkNone;
    const vec2 d{end->GetPositionAbsolute().x - start->GetPositionAbsolute().x,
                 end->GetPositionAbsolute().y - start->GetPositionAbsolute().y};
    if (std::fabs(d.x) > std::fabs(d.y))
        return d.x >= 0.0f ? kWalkLeft : kWalkRight;
    return d.y >= 0.0f ? kWalkForward : kWalkBackward;
}

// Stops at the nearest graph above; a connection outside any graph does nothing.
void CGraphConnection::NotifyGraph() {
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up; up = up->GetParent()) {
        if (const std::shared_ptr<CGraph> graph = DynamicCast<CGraph>(up)) {
            graph->UpdateConnectionEdges(*this);
            return;
        }
    }
}

void CGraphConnection::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    // During loading the other end may not be there yet, and the graph's OnLoaded builds the whole
    // table anyway.
    if (!createdWhileLoading)
        NotifyGraph();
}

void CGraphConnection::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    const std::shared_ptr<IGfxRenderer> renderer = DebugRenderer();
    if (!renderer)
        return;
    const std::shared_ptr<CGraphNode> start = GetStartNode();
    const std::shared_ptr<CGraphNode> end = GetEndNode();
    if (!start || !end)
        return;
    const vec2 a = start->GetPositionAbsolute();
    const vec2 b = end->GetPositionAbsolute();
    // The line is split at one and three quarters so each part can show one flag by its opacity:
    // start node, connection, end node. The last quarter has the start's colour when the
    // connection is bidirectional and another when it is one-way.
    const vec2 p = Lerp(a, b, 0.25f);
    const vec2 q = Lerp(a, b, 0.75f);
    renderer->AddDebugLine(a, p, Rgb(76, 196, 23, start->active ? 1.0f : 0.3f));
    renderer->AddDebugLine(p, q, Rgb(21, 137, 255, active ? 1.0f : 0.3f));
    const float endAlpha = end->active ? 1.0f : 0.3f;
    renderer->AddDebugLine(q, b, bidirectional ? Rgb(76, 196, 23, endAlpha) : Rgb(246, 34, 23, endAlpha));
}

// The graph.

CGraph::CGraph() = default;

CGraph::~CGraph() = default;

bool CGraph::InResourceScan() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsResourceScan();
}

// The base call comes first so the rebuild sees the changed child list. The rebuild is limited to
// a resource scan, and only direct children of the graph pass through here.
void CGraph::RemoveChildAt(std::size_t index) {
    CHierarchyObject::RemoveChildAt(index);
    if (InResourceScan())
        RebuildGraph();
}

void CGraph::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    CHierarchyObject::AddChild(child);
    if (InResourceScan())
        RebuildGraph();
}

void CGraph::OnLoaded() {
    CHierarchyObject::OnLoaded();
    RebuildGraph();
}

// Nodes are keyed by address, and a new node can get the address of a destroyed one. An expired
// entry therefore counts as not found, and adding gives the node a fresh slot; the old slot stays,
// so existing indices do not shift.
std::int32_t CGraph::IndexOf(const std::shared_ptr<CGraphNode>& node, bool add) {
    if (!node)
        return -1;
    const auto found = nodeIndex_.find(node.get());
    if (found != nodeIndex_.end() && !nodes_[static_cast<std::size_t>(found->second)].expired())
        return found->second;
    if (!add)
        return -1;
    const auto index = static_cast<std::int32_t>(nodes_.size());
    nodeIndex_[node.get()] = index;
    // The node and its empty edge list are appended together, since one index serves both vectors.
    nodes_.push_back(node);
    edges_.emplace_back();
    return index;
}

void CGraph::RebuildGraph() {
    // All four are cleared together because they refer to each other by index; keeping one would
    // leave indices pointing at the wrong entries.
    connections_.clear();
    nodeIndex_.clear();
    nodes_.clear();
    edges_.clear();
    const std::function<void(CHierarchyObject&)> collect = [&](CHierarchyObject& object) {
        if (object.IsKindOf(CGraphConnection::StaticClassInfo()))
            connections_.push_back(std::static_pointer_cast<CGraphConnection>(object.GetSelf()));
        // Connections may lie at any depth below the graph, so the whole subtree is walked.
        for (CHierarchyObject* child : object.GetChildren())
            if (child != nullptr)
                collect(*child);
    };
    collect(*this);
    for (std::size_t i = 0; i < connections_.size(); ++i) {
        const CGraphConnection& connection = *connections_[i];
        const std::int32_t start = IndexOf(connection.GetStartNode(), true);
        const std::int32_t end = IndexOf(connection.GetEndNode(), true);
        // The cost is worked out once and stored. A bidirectional connection 0 from node 0 to node
        // 1 at cost 5 becomes {1, 5, 0} in list 0 and {0, 5, 0} in list 1.
        const std::int32_t cost = connection.GetCost();
        // An end that did not resolve has no list; its edges lead nowhere.
        if (start >= 0)
            edges_[static_cast<std::size_t>(start)].push_back({end, cost, static_cast<std::int32_t>(i)});
        if (connection.bidirectional && end >= 0)
            edges_[static_cast<std::size_t>(end)].push_back({start, cost, static_cast<std::int32_t>(i)});
    }
}

// Brings the stored edges in line with the connection's current cost and direction. A connection
// that the last rebuild did not gather has no index and is left alone.
void CGraph::UpdateConnectionEdges(const CGraphConnection& connection) {
    std::int32_t index = -1;
    for (std::size_t i = connections_.size(); i-- > 0;) {
        if (connections_[i].get() == &connection) {
            index = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (index < 0)
        return;
    const std::int32_t start = IndexOf(connection.GetStartNode(), true);
    const std::int32_t end = IndexOf(connection.GetEndNode(), true);
    const std::int32_t cost = connection.GetCost();
    if (start >= 0) {
        for (SEdge& edge : edges_[static_cast<std::size_t>(start)]) {
            if (edge.connection == index) {
                edge.cost = cost;
                break;
            }
        }
    }
    if (end < 0)
        return;
    // Taken only after both IndexOf calls, as adding a node can reallocate edges_ and would leave
    // this reference dangling.
    std::vector<SEdge>& fromEnd = edges_[static_cast<std::size_t>(end)];
    bool found = false;
    for (auto edge = fromEnd.begin(); edge != fromEnd.end(); ++edge) {
        if (edge->connection != index)
            continue;
        if (!connection.bidirectional) {
            // Erasing invalidates the loop's iterator, so the method must leave at once.
            fromEnd.erase(edge);
            return;
        }
        edge->cost = cost;
        found = true;
    }
    if (connection.bidirectional && !found)
        fromEnd.push_back({start, cost, index});
}

// Keeps open_ sorted by distance, nearest first. An equal distance goes behind its peers: 5 put
// into 3, 5, 8 lands just before the 8.
void CGraph::Queue(std::int32_t node, std::int64_t distance) {
    const auto after = std::find_if(open_.begin(), open_.end(), [&](const SOpen& e) { return e.distance > distance; });
    open_.insert(after, SOpen{node, distance});
}

bool CGraph::FindPath(const std::shared_ptr<CGraphNode>& start, const std::shared_ptr<CGraphNode>& target,
                      std::vector<SGraphPathStep>& outPath) {
    if (!start || !target || start == target || !start->active || !target->active)
        return false;
    // Nodes that no connection names have no index, so they cannot be reached or left.
    const std::int32_t from = IndexOf(start, false);
    const std::int32_t to = IndexOf(target, false);
    if (from < 0 || to < 0)
        return false;
    best_.assign(nodes_.size(), SBest{});
    open_.clear();
    Queue(from, 0);
    // With distance 0 the start can never be improved on, so no predecessor is written to it and
    // the walk back below ends there.
    best_[static_cast<std::size_t>(from)] = SBest{-1, -1, 0, true};
    while (!open_.empty()) {
        // Copied, because the erase on the next line would invalidate a reference.
        const SOpen entry = open_.front();
        open_.erase(open_.begin());
        // Costs are not negative and the queue is sorted, so the first time the target comes up
        // its distance is final.
        if (entry.node == to) {
            open_.clear();
            break;
        }
        for (const SEdge& edge : edges_[static_cast<std::size_t>(entry.node)]) {
            if (edge.neighbour < 0)
                continue;
            const auto neighbour = static_cast<std::size_t>(edge.neighbour);
            if (!connections_[static_cast<std::size_t>(edge.connection)]->active)
                continue;
            const std::shared_ptr<CGraphNode> node = nodes_[neighbour].lock();
            if (!node || !node->active)
                continue;
            // Costs are kept in [0, 2^30] and summed in 64 bits: no wrap, no negative cycle.
            const std::int64_t g =
                std::clamp<std::int64_t>(edge.cost, 0, CGraphConnection::kMaxCost) + entry.distance;
            SBest& best = best_[neighbour];
            if (best.known) {
                // Equal routes keep the one found first. Requeueing on a tie would also let a ring
                // of zero-cost edges run forever.
                if (g >= best.distance)
                    continue;
                // Drops the outdated entry if it is next in line. With A-B 5, B-C 5 and A-C 20, C
                // is queued at 20; taking B finds 10, removes the 20 and queues C again. Outdated
                // entries further back do no harm: they come up later with a larger distance and
                // improve nothing.
                if (!open_.empty() && open_.front().node == edge.neighbour)
                    open_.erase(open_.begin());
            }
            best = SBest{entry.node, edge.connection, g, true};
            Queue(edge.neighbour, g);
        }
    }
    if (!best_[static_cast<std::size_t>(to)].known)
        return false;
    std::vector<SGraphPathStep> path;
    path.reserve(8);
    // Follows the predecessors from the target to the start, so the steps come out last first and
    // are reversed afterwards.
    for (std::int32_t f = to; f != from;) {
        const SBest& h = best_[static_cast<std::size_t>(f)];
        const CGraphConnection& connection = *connections_[static_cast<std::size_t>(h.connection)];
        SGraphPathStep step;
        step.to = nodes_[static_cast<std::size_t>(f)].lock();
        step.from = h.predecessor >= 0 ? nodes_[static_cast<std::size_t>(h.predecessor)].lock() : nullptr;
        // The node list holds weak references; a node that has gone makes the search fail with
        // outPath still untouched.
        if (!step.to || !step.from)
            return false;
        step.cost = static_cast<std::uint32_t>(std::max(connection.GetCost(), 0));
        // Arriving at the connection's end node means it is walked as authored. Otherwise both the
        // codes and the texts change places, so walkCode always fits the direction of this step.
        if (connection.GetEndNode() == step.to) {
            step.walkCode = connection.GetForwardWalkCode();
            step.reverseWalkCode = connection.GetBackwardWalkCode();
            step.customText = connection.customAnimation;
            step.reverseCustomText = connection.GetReverseCustomText();
        } else {
            step.walkCode = connection.GetBackwardWalkCode();
            step.reverseWalkCode = connection.GetForwardWalkCode();
            step.customText = connection.GetReverseCustomText();
            step.reverseCustomText = connection.customAnimation;
        }
        f = h.predecessor;
        path.push_back(std::move(step));
    }
    std::reverse(path.begin(), path.end());
    // The caller's list is replaced only here, once the whole route is known to be complete.
    outPath = std::move(path);
    best_.clear();
    open_.clear();
    return true;
}

} // namespace Velto
