#pragma once
// The node graph a character walks: CGraphNode widgets are the stops, CGraphConnection objects
// join two of them, and a CGraph gathers the connections of its subtree into an adjacency
// table and answers shortest-path questions over the active nodes and connections. Four
// actions switch nodes and connections on and off while the game runs.
#include "reflection/class_field.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velto {

class CGraphNode;
class CGraphConnection;

// Walk codes: 0 "Forward" (up the screen), 1 "Backward", 2 "Left", 3 "Right", 4..7 the
// diagonals, 8 none, 9 idle, 10 derived from the node positions, 11 the custom text.
enum EWalkCode : std::uint32_t {
    kWalkForward = 0,
    kWalkBackward = 1,
    kWalkLeft = 2,
    kWalkRight = 3,
    kWalkForwardLeft = 4,
    kWalkForwardRight = 5,
    kWalkBackwardLeft = 6,
    kWalkBackwardRight = 7,
    kWalkNone = 8,
    kWalkIdle = 9,
    kWalkAuto = 10,
    kWalkCustom = 11,
};
std::uint32_t OppositeWalkCode(std::uint32_t code);

struct SGraphPathStep {
    std::shared_ptr<CGraphNode> from;
    std::shared_ptr<CGraphNode> to;
    std::uint32_t cost = 0;
    std::uint32_t walkCode = kWalkNone;
    std::uint32_t reverseWalkCode = kWalkNone;
    std::string customText;
    std::string reverseCustomText;
};

class CGraphNode : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    static const CFieldHandle& ActiveField();

    CGraphNode();
    ~CGraphNode() override;

    void Update(float seconds) override;
    // Its click events, then the active graph character is sent here.
    void MouseClick(std::int32_t button, const vec2& position) override;

    void FireEnter();
    void FireLeave();
    // "Character Scale" as costs and characters use it: at least 0.01.
    float GetCharacterScale() const;

    bool active = true;
    float characterScale = 1.0f;
};

class CGraphConnection : public CHierarchyObject {
public:
    // The largest cost an edge has; sums of them stay far inside 64 bits.
    static constexpr std::int32_t kMaxCost = 1 << 30;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    static const CFieldHandle& ActiveField();

    CGraphConnection();
    ~CGraphConnection() override;

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;

    std::shared_ptr<CGraphNode> GetStartNode() const;
    std::shared_ptr<CGraphNode> GetEndNode() const;
    // -1 when a node does not resolve; otherwise within [0, kMaxCost].
    std::int32_t GetCost() const;
    std::uint32_t GetForwardWalkCode() const;
    std::uint32_t GetBackwardWalkCode() const;
    const std::string& GetReverseCustomText() const { return reverseCustomText_; }
    void NotifyGraph();

    reference_ptr<CGraphNode> startNode;
    reference_ptr<CGraphNode> endNode;
    bool active = true;
    bool bidirectional = true;
    std::uint32_t customDistance = 0;
    std::uint32_t animation = kWalkAuto;
    std::string customAnimation;

private:
    // Nothing sets it: walked backwards, a connection has no custom text.
    std::string reverseCustomText_;
};

class CGraph : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    CGraph();
    ~CGraph() override;

    void RemoveChildAt(std::size_t index) override;
    void AddChild(const std::shared_ptr<CHierarchyObject>& child) override;
    void OnLoaded() override;

    void RebuildGraph();
    // The steps from start to target in walking order, into an empty list; false, the list
    // untouched, without a chain of active nodes and connections.
    bool FindPath(const std::shared_ptr<CGraphNode>& start, const std::shared_ptr<CGraphNode>& target,
                  std::vector<SGraphPathStep>& outPath);
    void UpdateConnectionEdges(const CGraphConnection& connection);
    std::size_t GetConnectionCount() const { return connections_.size(); }

private:
    struct SEdge {
        // The neighbour's place in the node list; -1 for a node that did not resolve.
        std::int32_t neighbour = -1;
        std::int32_t cost = 0;
        std::int32_t connection = 0;
    };
    struct SOpen {
        std::int32_t node = 0;
        std::int64_t distance = 0;
    };
    struct SBest {
        std::int32_t predecessor = -1;
        std::int32_t connection = -1;
        std::int64_t distance = 0;
        bool known = false;
    };
    // The node's place in the node list, added when new; -1 for none.
    std::int32_t IndexOf(const std::shared_ptr<CGraphNode>& node, bool add);
    void Queue(std::int32_t node, std::int64_t distance);
    bool InResourceScan() const;

    std::vector<std::shared_ptr<CGraphConnection>> connections_;
    // The nodes the connections name, each once, with their edge lists.
    std::unordered_map<const CGraphNode*, std::int32_t> nodeIndex_;
    std::vector<std::weak_ptr<CGraphNode>> nodes_;
    std::vector<std::vector<SEdge>> edges_;
    // The search's working sets, kept from one search to the next.
    std::vector<SOpen> open_;
    std::vector<SBest> best_;
};

} // namespace Velto
