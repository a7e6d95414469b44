#pragma once
// The resources a low-level renderer hands out (textures, buffers, vertex
// layouts, render targets) and the bases both back ends derive them from.
// A renderer refers to its resources only weakly; callers own them.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IRendererRes {
public:
    virtual ~IRendererRes() = default;
    // Drops the device data; the object can be created again.
    virtual void Release() = 0;
    // The resource survives a device reset by itself.
    virtual bool IsManaged() = 0;
    virtual int GetResourceType() = 0;
};

class IVertexDef : public IRendererRes {
public:
    virtual int GetStride() = 0;
    virtual int GetVertexType() = 0;
    // Offset of one component bit (1, 2, 4, 8, 16, ...); 0 for unknown bits.
    virtual int GetOffset(int component) = 0;
    virtual void GetInfo(std::string& text) = 0;
    virtual bool Apply() = 0;
};

class IVertexBuffer : public IRendererRes {
public:
    virtual void* Lock(int first, int count) = 0;
    virtual bool Write(int first, int count, const void* data) = 0;
    virtual void Unlock() = 0;
    virtual int GetCount() = 0;
    virtual int GetStride() = 0;
    virtual int GetOffset(int component) = 0;
    virtual void GetInfo(std::string& text) = 0;
    virtual std::shared_ptr<IVertexDef> GetVertexDef() = 0;
    virtual int GetBaseWord() = 0;
    virtual bool Create(const std::shared_ptr<IVertexDef>& layout, int count) = 0;
};

class IIndexBuffer : public IRendererRes {
public:
    virtual int GetCount() = 0;
    virtual std::uint8_t GetIndexSize() = 0;
    virtual std::uint16_t* Lock16(int first, int count) = 0;
    virtual std::uint32_t* Lock32(int first, int count) = 0;
    virtual bool Write16(int first, int count, const std::uint16_t* data) = 0;
    virtual bool Write32(int first, int count, const std::uint32_t* data) = 0;
    virtual void Unlock() = 0;
    virtual void GetInfo(std::string& text) = 0;
    virtual int GetBaseWord() = 0;
    virtual bool Create(int count, bool use32Bit) = 0;
};

class ITexture : public IRendererRes {
public:
    virtual int GetFormat() = 0;
    virtual std::uint16_t GetWidth() = 0;
    virtual void* Lock(int level) = 0;
    virtual void Unlock() = 0;
    virtual std::uint16_t GetHeight() = 0;
    virtual int GetMemorySize() = 0;
    virtual bool IsCreated() = 0;
    virtual const std::string& GetName() = 0;
    virtual bool IsARGB() = 0;
    virtual bool QueryReserved(int argument) = 0;
    virtual void GetInfo(std::string& text) = 0;
    virtual int GetExtraWord() = 0;
    // Bytes from one row to the next in the last Lock.
    virtual std::uint16_t GetLockPitch() { return static_cast<std::uint16_t>(GetWidth() * 4); }
    // True when the texture's load went on after it was handed out (a picture decoding in the
    // background) and failed there, as a load that fails at once gives no texture; waits for
    // that load to end.
    virtual bool LoadFailed() { return false; }
};

class IRenderTarget : public IRendererRes {
public:
    virtual bool QueryReserved() = 0;
    // Empty for windows.
    virtual std::shared_ptr<ITexture> GetTexture() = 0;
    virtual std::uint16_t GetWidth() = 0;
    virtual std::uint16_t GetHeight() = 0;
    virtual bool Resize(int width, int height) = 0;
    virtual bool ReadPixels() = 0;
    virtual bool BackEndOperation() = 0;
};

// Every base constructor counts itself into the current renderer's live counts,
// every base destructor out again (vertex layouts are not counted).

class cVertexDef : public IVertexDef {
public:
    void Release() override {}
    bool IsManaged() override { return true; }
    int GetResourceType() override { return 6; }
    int GetStride() override { return stride_; }
    int GetVertexType() override { return vertexType_; }
    int GetOffset(int component) override;
    void GetInfo(std::string& text) override;

    // The layout rule: elements in bit order, each at the running size.
    void SetVertexType(int vertexType);

protected:
    int vertexType_ = 0;
    int stride_ = 0;
    int positionOffset_ = 0;
    int normalOffset_ = 0;
    int diffuseOffset_ = 0;
    int specularOffset_ = 0;
    int texCoordOffset_ = 0;
    int furtherOffset1_ = 0;
    int furtherOffset2_ = 0;
};

class cVertexBuffer : public IVertexBuffer {
public:
    cVertexBuffer();
    ~cVertexBuffer() override;
    bool IsManaged() override { return true; }
    int GetResourceType() override { return 2; }
    int GetCount() override { return vertexCount_; }
    int GetStride() override;
    int GetOffset(int component) override;
    void GetInfo(std::string& text) override;
    int GetBaseWord() override { return baseWord_; }

protected:
    int baseWord_ = 0;
    int vertexCount_ = 0;
};

class cIndexBuffer : public IIndexBuffer {
public:
    cIndexBuffer();
    ~cIndexBuffer() override;
    bool IsManaged() override { return true; }
    int GetResourceType() override { return 1; }
    int GetCount() override { return indexCount_; }
    std::uint8_t GetIndexSize() override { return indexSize_; }
    void GetInfo(std::string& text) override;
    int GetBaseWord() override { return baseWord_; }

protected:
    int baseWord_ = 0;
    std::uint8_t indexSize_ = 2;
    int indexCount_ = 0;
};

class cTexture : public ITexture {
public:
    cTexture();
    ~cTexture() override;
    bool IsManaged() override { return managed_; }
    int GetResourceType() override { return 3; }
    int GetFormat() override { return format_; }
    std::uint16_t GetWidth() override { return width_; }
    std::uint16_t GetHeight() override { return height_; }
    int GetMemorySize() override { return memorySize_; }
    bool IsCreated() override { return created_; }
    const std::string& GetName() override { return name_; }
    bool IsARGB() override { return argb_; }
    bool QueryReserved(int) override { return false; }
    void GetInfo(std::string& text) override;
    int GetExtraWord() override { return extraWord_; }

    std::uint16_t GetMipLevels() const { return mipLevels_; }
    // File-backed textures go to the released-texture cache when their last owner lets go.
    bool IsFileBacked() const { return fileBacked_; }
    void SetName(const std::string& name) { name_ = name; }

protected:
    int format_ = 0;
    bool managed_ = true;
    bool created_ = false;
    bool fileBacked_ = false;
    bool renderTarget_ = false;
    bool argb_ = true;
    bool spareFlag_ = true;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    std::uint16_t mipLevels_ = 0;
    int extraWord_ = 0;
    int memorySize_ = 0;
    int spareWords_[2] = {};
    std::string name_;
};

class cRenderTarget : public IRenderTarget {
public:
    cRenderTarget();
    ~cRenderTarget() override;
    bool QueryReserved() override { return false; }
    std::uint16_t GetWidth() override { return width_; }
    std::uint16_t GetHeight() override { return height_; }
    bool ReadPixels() override { return false; }

protected:
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
};

// The deleter of every non-texture resource handed out (`std::shared_ptr<T>(p,
// DeleteRendererResource)`): destroys it, then lets the current renderer purge
// its dead bookkeeping entries.
void DeleteRendererResource(IRendererRes* resource);

} // namespace Velto
