#pragma once
// Loading a project file into a new hierarchy: the binary project is preferred when the
// file system knows one, else the text project; the answer is the tree's one CProject root.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHierarchy;
class CProject;
class IDynamicBuffer;
class IKyve;

// The hierarchy's two file loads; true asks each to replace the tree it holds.
class IProjectFileLoads {
public:
    virtual ~IProjectFileLoads() = default;
    virtual bool LoadFile(CHierarchy& hierarchy, const std::string& fileName, bool replace) = 0;
    // buffer receives the decoded blocks of the file.
    virtual bool LoadBinaryFile(CHierarchy& hierarchy, const std::string& fileName, bool replace,
                                const std::shared_ptr<IDynamicBuffer>& buffer) = 0;
};

// The hierarchy's own loads: the text project through LoadHierarchyFile, the binary one
// through LoadBinaryFile decoding into the buffer.
class CHierarchyFileLoads final : public IProjectFileLoads {
public:
    bool LoadFile(CHierarchy& hierarchy, const std::string& fileName, bool replace) override;
    bool LoadBinaryFile(CHierarchy& hierarchy, const std::string& fileName, bool replace,
                        const std::shared_ptr<IDynamicBuffer>& buffer) override;
};

// One decompression buffer for a whole binary project load.
constexpr std::uint32_t kProjectLoadBufferSize = 0x80000;

// Empty for a name of fewer than 7 characters, when nothing loaded, when the root is no
// CProject or when the tree holds other than exactly one.
std::shared_ptr<CProject> LoadProject(IKyve& core, IProjectFileLoads& loads, const std::string& projectFileName,
                                      bool tagFlag, bool creationFlag);

} // namespace Velto
