#pragma once
// A stand-in for the hierarchy's framing of object streams: the hierarchy
// chunk with its GUID table and the node chunks around each object's record,
// in the object stream and in the standalone (clone) form.
#include <memory>
#include <string>
#include <vector>

#include "reflection/rtti_class.h"

namespace Velto::Test {

struct TreeNode {
    std::shared_ptr<CRttiClass> object;
    std::string name;
    std::vector<TreeNode> children;
};

// The whole object stream of the tree (header, hierarchy chunk, dictionary).
std::string SaveTree(const TreeNode& root);
// False for a stream or hierarchy chunk that does not read; nodes whose class
// does not resolve are left out with their subtrees.
bool LoadTree(const std::string& bytes, TreeNode& outRoot);

std::string SaveStandaloneTree(const TreeNode& root);
bool LoadStandaloneTree(const std::string& bytes, TreeNode& outRoot);

// Objects keep the GUIDs the stream names (no GUID registry takes part).
// An object of the class with a fresh GUID.
std::shared_ptr<CRttiClass> MakeObject(const std::string& className);

} // namespace Velto::Test
