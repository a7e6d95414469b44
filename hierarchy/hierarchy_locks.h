#pragma once
// The process-wide re-entrant locks every hierarchy shares: one for creations,
// moves, collections, deletions and loads; one for updates; one for renders;
// and one for the edits of every child list. There is no fixed order between
// them; each is re-entrant on the holding thread.
namespace Velto {

class CriticalSection;

CriticalSection& HierarchyCreationLock();
CriticalSection& HierarchyUpdateLock();
CriticalSection& HierarchyRenderLock();
CriticalSection& ChildListLock();

} // namespace Velto
