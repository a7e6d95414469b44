#pragma once
// The update and render passes wait mostly on memory: each object, the list of its
// graphics objects and each graphics object lie apart on the heap, and a walk reaches
// them one after the other. A walk over a child list asks for what its next children
// will read some children ahead, in steps that each read what an earlier step asked
// for: the child's links, its 2D members and list of children, its list of graphics
// objects, the graphics objects. Prefetches change no state; a wrong guess costs only
// bandwidth.
#include "hierarchy/hierarchy_object_2d.h"

#include <cstddef>

namespace Velto {

// The steps run over the children from the cursor on, which the walk reads afresh each
// time (an edit during the walk may move it onto a snapshot of the list).
class CPassPrefetch {
public:
    // Before the walk visits its first child.
    static void Start(CHierarchyObject* const* cursor, CHierarchyObject* const* end) {
        const std::ptrdiff_t count = end - cursor;
        for (std::ptrdiff_t index = 0; index < count && index < kLinksAhead; ++index)
            cursor[index]->PrefetchLinks();
        for (std::ptrdiff_t index = 0; index < count && index < kMembersAhead; ++index)
            Members(cursor[index]);
        for (std::ptrdiff_t index = 0; index < count && index < kListAhead; ++index)
            List(cursor[index]);
        for (std::ptrdiff_t index = 0; index < count && index < kGraphicsAhead; ++index)
            Graphics(cursor[index]);
    }

    // Before the walk visits the child at the cursor.
    static void Advance(CHierarchyObject* const* cursor, CHierarchyObject* const* end) {
        const std::ptrdiff_t count = end - cursor;
        if (count > kLinksAhead)
            cursor[kLinksAhead]->PrefetchLinks();
        if (count > kMembersAhead)
            Members(cursor[kMembersAhead]);
        if (count > kListAhead)
            List(cursor[kListAhead]);
        if (count > kGraphicsAhead)
            RenderGraphics(cursor[kGraphicsAhead]);
    }

    // The update walk's form when it reads every child's flag: it passes most children by
    // after reading that one flag, so their links are asked for much further ahead; the later
    // steps run only for children the walk will update.
    static void AdvanceUpdate(CHierarchyObject* const* cursor, CHierarchyObject* const* end) {
        const std::ptrdiff_t count = end - cursor;
        if (count > kFlagsAhead)
            cursor[kFlagsAhead]->PrefetchLinks();
        if (count > kMembersAhead && !cursor[kMembersAhead]->IsUpdateIdle())
            UpdateMembers(cursor[kMembersAhead]);
        if (count > kListAhead && !cursor[kListAhead]->IsUpdateIdle())
            List(cursor[kListAhead]);
        if (count > kGraphicsAhead && !cursor[kGraphicsAhead]->IsUpdateIdle())
            Graphics(cursor[kGraphicsAhead]);
    }

private:
    // How far ahead of the walk each step runs, in children.
    static constexpr std::ptrdiff_t kLinksAhead = 6;
    static constexpr std::ptrdiff_t kFlagsAhead = 10;
    static constexpr std::ptrdiff_t kMembersAhead = 4;
    static constexpr std::ptrdiff_t kListAhead = 3;
    static constexpr std::ptrdiff_t kGraphicsAhead = 1;

    static void Members(const CHierarchyObject* object) {
        object->PrefetchChildList();
        if (const CHierarchyObject2D* object2D = object->AsObject2D())
            object2D->PrefetchPassMembers();
    }
    // An update also reads a moved object's transform.
    static void UpdateMembers(const CHierarchyObject* object) {
        object->PrefetchChildList();
        if (const CHierarchyObject2D* object2D = object->AsObject2D()) {
            object2D->PrefetchPassMembers();
            object2D->PrefetchTransform();
        }
    }
    static void List(const CHierarchyObject* object) {
        if (const CHierarchyObject2D* object2D = object->AsObject2D())
            object2D->PrefetchGfxList();
    }
    // The render walk writes each graphics object's number, which may lie past its first line.
    static void RenderGraphics(const CHierarchyObject* object) {
        if (const CHierarchyObject2D* object2D = object->AsObject2D())
            object2D->PrefetchGfxObjectsForRender();
    }
    static void Graphics(const CHierarchyObject* object) {
        if (const CHierarchyObject2D* object2D = object->AsObject2D())
            object2D->PrefetchGfxObjects();
    }
};

} // namespace Velto
