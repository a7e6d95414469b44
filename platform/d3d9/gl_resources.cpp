/*
 * Implements the D3D9 surfaces, textures, buffers and swap chains over OpenGL objects, with a copy
 * of texture and buffer bytes kept in ordinary memory. Lock hands out a pointer into that copy,
 * Unlock marks what may have changed, and Realize sends the marked part to GL and returns the GL
 * name. Realize, Framebuffer and FlushDead need the context current; destructors only queue GL
 * names in the GlContextShare for FlushDead to delete. Surfaces inside a texture or swap chain
 * pass their reference count to that container. AllocateLevel and FreeLevel supply large blocks
 * and keep released ones for reuse.
 */
#include <SDL2/SDL.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/d3d9/block_decoder.h"
#include "platform/d3d9/gl_device.h"

namespace Velto {
namespace {

// A level this large is mapped with its pages in place, and a page no one may touch after it:
// a write past the level's end stops there, as the sanitized trees' fences would stop it.
constexpr std::size_t kMappedLevelBytes = 1u << 20;

// AllocateLevel and FreeLevel both decide by this test, so a block goes back the way it came only
// if FreeLevel is given the same byte count that AllocateLevel was.
bool MapsLevel(std::size_t bytes) { return bytes >= kMappedLevelBytes; }

// Asks the system once; the static's initialisation is thread-safe, so threads may arrive here
// together.
std::size_t PageBytes() {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// The mapping of a level of this many bytes, its guard page included.
std::size_t MappedBytes(std::size_t bytes) { return (bytes + PageBytes() - 1) / PageBytes() * PageBytes() + PageBytes(); }

// Large levels let go, kept for the next of the same size (a scene's pictures share a few
// sizes): zeroing one costs a fraction of mapping fresh pages. The oldest go past the bound.
constexpr std::size_t kSpareLevelBytes = 48u << 20;
// The blocks stand in order of release, oldest at the front, each with the byte count it was
// requested with. The bytes field is the sum of those counts, guard pages left out, and the lock
// covers both.
struct SSpareLevels {
    std::mutex lock;
    std::vector<std::pair<std::size_t, void*>> blocks;
    std::size_t bytes = 0;
};
// Never deleted, so that a level freed by a destructor running at process exit still finds the
// list and its mutex alive.
SSpareLevels& SpareLevels() {
    static SSpareLevels* spares = new SSpareLevels();
    return *spares;
}

} // namespace

// Returns null when memory runs out. Without zeroed the contents are unspecified: a spare block
// still holds the bytes of the level that had it before.
void* AllocateLevel(std::size_t bytes, bool zeroed) {
    if (!MapsLevel(bytes))
        return zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    void* spare = nullptr;
    {
        SSpareLevels& spares = SpareLevels();
        std::lock_guard<std::mutex> guard(spares.lock);
        // Searches from the newest release back and takes only an exact size match, since the
        // guard page sits where that size put it.
        for (auto it = spares.blocks.rbegin(); it != spares.blocks.rend(); ++it) {
            if (it->first != bytes)
                continue;
            spare = it->second;
            // A reverse iterator's base() points one element past the one it names, so
            // next(it).base() is the forward iterator to the match itself. With three blocks and a
            // match on the last, it.base() is end() and next(it).base() is begin() + 2.
            spares.blocks.erase(std::next(it).base());
            spares.bytes -= bytes;
            break;
        }
    }
    if (spare) {
        if (zeroed)
            std::memset(spare, 0, bytes);
        return spare;
    }
    // With 4096-byte pages a level of 1048576 bytes maps 1052672, its own 256 pages and the guard;
    // one byte more rounds up to 257 pages and the guard.
    const std::size_t mapped = MappedBytes(bytes);
    // Fresh anonymous pages read as zero, so this path meets zeroed without a memset. MAP_POPULATE
    // brings the pages in now instead of by a fault on each first touch.
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
    // Only the last page loses access. When the size is not a multiple of the page size, the rest
    // of the level's last page lies between its end and the guard and stays writable.
    if (mprotect(static_cast<char*>(block) + mapped - PageBytes(), PageBytes(), PROT_NONE) != 0) {
        munmap(block, mapped);
        return nullptr;
    }
    return block;
}

void FreeLevel(void* block, std::size_t bytes) {
    if (!MapsLevel(bytes)) {
        std::free(block);
        return;
    }
    if (!block)
        return;
    // Blocks to unmap are gathered here and released after the lock's scope ends, so other threads
    // do not wait on munmap.
    std::vector<std::pair<std::size_t, void*>> gone;
    {
        SSpareLevels& spares = SpareLevels();
        std::lock_guard<std::mutex> guard(spares.lock);
        spares.blocks.emplace_back(bytes, block);
        spares.bytes += bytes;
        std::size_t drop = 0;
        // Drops from the front until the sum fits. Three blocks of 16 MiB make exactly 48 MiB and
        // all stay; a fourth pushes out the oldest. A single block of 64 MiB drops everything,
        // itself included.
        while (spares.bytes > kSpareLevelBytes && drop < spares.blocks.size()) {
            spares.bytes -= spares.blocks[drop].first;
            gone.push_back(spares.blocks[drop++]);
        }
        spares.blocks.erase(spares.blocks.begin(), spares.blocks.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    for (const auto& [size, old] : gone)
        munmap(old, MappedBytes(size));
}

namespace {

// Targets take the unsized format, which lets GL keep them in the B, G, R, A
// order their bytes arrive and leave in, as a window's own pixels are: llvmpipe
// draws into them much faster so. Sampled textures stay GL_RGBA8: stored that
// way too, a stage-constant colour over a texture's alpha drew nothing on llvmpipe.
constexpr GLint kTargetStorage = GL_RGBA;

// Scratch unit for uploads, so the device's stage bindings stay as they are.
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 15;

bool IsBlockFormat(D3DFORMAT format) { return BlockBytes(format) != 0; }

// Meant for formats that passed IsBlockFormat, as the default case takes whatever is left as DXT5.
// DXT2 shares DXT3's layout and differs only in its colours being premultiplied by alpha, which
// the GL format does not record.
GLenum CompressedFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_DXT1:
        return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    default:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

} // namespace

// Makes no GL call, so a texture may be released where no context is current; the name waits for
// FlushDead. Zero means nothing was ever created, and once alive is false the name is dropped.
void GlContextShare::DeleteTexture(GLuint name) {
    if (!name)
        return;
    std::lock_guard<std::mutex> guard(lock);
    if (alive) {
        deadTextures.push_back(name);
        hasDead = true;
    }
}

void GlContextShare::DeleteBuffer(GLuint name) {
    if (!name)
        return;
    std::lock_guard<std::mutex> guard(lock);
    if (alive) {
        deadBuffers.push_back(name);
        hasDead = true;
    }
}

// GL does not share framebuffer objects between contexts, so FlushDead has to run in the context
// that made them.
void GlContextShare::DeleteFramebuffer(GLuint name) {
    if (!name)
        return;
    std::lock_guard<std::mutex> guard(lock);
    if (alive) {
        deadFramebuffers.push_back(name);
        hasDead = true;
    }
}

// Call with the context current. The lock is held from the deletes through the clears: a name
// queued in between by another thread would otherwise be cleared without being deleted.
void GlContextShare::FlushDead() {
    if (!hasDead)
        return;
    std::lock_guard<std::mutex> guard(lock);
    if (!deadTextures.empty())
        Gl::DeleteTextures(static_cast<GLsizei>(deadTextures.size()), deadTextures.data());
    if (!deadBuffers.empty())
        Gl::DeleteBuffers(static_cast<GLsizei>(deadBuffers.size()), deadBuffers.data());
    if (!deadFramebuffers.empty())
        Gl::DeleteFramebuffers(static_cast<GLsizei>(deadFramebuffers.size()), deadFramebuffers.data());
    deadTextures.clear();
    deadBuffers.clear();
    deadFramebuffers.clear();
    hasDead = false;
}

// Callers must pass the same byte count when removing as when adding, or the totals drift. The
// sums are cut to 32 bits, so they wrap past 4 GiB, and matching removals bring them back.
void GlContextShare::Account(D3DRESOURCETYPE type, std::int64_t bytes, bool adding) {
    std::lock_guard<std::mutex> guard(lock);
    D3DRESOURCESTATS& stats = statistics.stats[type];
    std::int64_t sign = adding ? 1 : -1;
    stats.TotalManaged = static_cast<DWORD>(stats.TotalManaged + sign);
    stats.TotalBytes = static_cast<DWORD>(stats.TotalBytes + sign * bytes);
    stats.WorkingSet = stats.TotalManaged;
    stats.WorkingSetBytes = stats.TotalBytes;
    stats.NumUsed = stats.TotalManaged;
}

// Surfaces.

GlSurface::GlSurface(EKind kind, IUnknown* container, GlTexture* texture, UINT level, UINT width, UINT height,
                     D3DFORMAT format, D3DPOOL pool, DWORD usage)
    : kind_(kind), container_(container), texture_(texture), level_(level), width_(width), height_(height),
      format_(format), pool_(pool), usage_(usage) {
    // Only system-memory surfaces hold pixels of their own, with 4 bytes for each pixel whatever
    // the format and rows with no padding.
    if (kind_ == EKind::SystemMemory)
        bytes_.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

GlSurface::~GlSurface() = default;

// A surface inside a texture or swap chain counts on its container: holding the surface keeps the
// whole container alive, and the surface goes when the container does.
std::uint32_t GlSurface::AddRef() { return container_ ? container_->AddRef() : ++ownReferences_; }

std::uint32_t GlSurface::Release() {
    if (container_)
        return container_->Release();
    // The count is kept in a local because the member is gone after delete this.
    std::uint32_t left = --ownReferences_;
    if (!left)
        delete this;
    return left;
}

HRESULT GlSurface::GetDesc(D3DSURFACE_DESC* outDesc) {
    if (!outDesc)
        return D3DERR_INVALIDCALL;
    *outDesc = D3DSURFACE_DESC{format_, D3DRTYPE_SURFACE, usage_, pool_, D3DMULTISAMPLE_NONE, 0, width_, height_};
    return D3D_OK;
}

// Texture levels pass the call on to their texture; of the other kinds only system memory can be
// locked, so a back buffer is refused. One lock at a time.
HRESULT GlSurface::LockRect(D3DLOCKED_RECT* outRect, const RECT* area, DWORD flags) {
    if (kind_ == EKind::TextureLevel)
        return texture_->LockRect(level_, outRect, area, flags);
    if (kind_ != EKind::SystemMemory || !outRect || locked_)
        return D3DERR_INVALIDCALL;
    std::size_t offset = 0;
    if (area) {
        if (area->left < 0 || area->top < 0 || area->right > static_cast<LONG>(width_) ||
            area->bottom > static_cast<LONG>(height_) || area->left >= area->right || area->top >= area->bottom)
            return D3DERR_INVALIDCALL;
        // The right and bottom edges are exclusive and an empty area was refused above. On a
        // surface 64 wide, left 3 and top 2 give (2 * 64 + 3) * 4 = 524, while the pitch remains
        // that of the full row, 256.
        offset = (static_cast<std::size_t>(area->top) * width_ + area->left) * 4;
    }
    outRect->Pitch = static_cast<INT>(width_ * 4);
    outRect->pBits = bytes_.data() + offset;
    locked_ = true;
    return D3D_OK;
}

HRESULT GlSurface::UnlockRect() {
    if (kind_ == EKind::TextureLevel)
        return texture_->UnlockRect(level_);
    if (kind_ != EKind::SystemMemory || !locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

// Returns 0 for a surface that cannot be drawn into, which includes every texture level but the
// first. GL also uses 0 as the name of the default framebuffer, so callers must tell the two
// apart.
GLuint GlSurface::Framebuffer() {
    if (kind_ == EKind::BackBuffer && swapChain_)
        return swapChain_->Framebuffer();
    if (kind_ == EKind::TextureLevel && texture_->IsRenderTarget() && level_ == 0)
        return texture_->Framebuffer();
    return 0;
}

// Textures.

GlTexture::GlTexture(std::shared_ptr<GlContextShare> share, UINT width, UINT height, UINT levels, DWORD usage,
                     D3DFORMAT format, D3DPOOL pool)
    : share_(std::move(share)), width_(width), height_(height), usage_(usage), format_(format), pool_(pool) {
    UINT w = width;
    UINT h = height;
    // Each level halves the one before, rounding down but not below 1: 8x2 is followed by 4x1, 2x1
    // and 1x1. Only sizes are set here; LevelData allocates a level's bytes when they are first
    // needed.
    for (UINT i = 0; i < levels; ++i) {
        SLevel level;
        level.width = w;
        level.height = h;
        // The pitch of a block format is the length of one row of 4x4 blocks, a partial block
        // counting whole. At 8 bytes a block for DXT1, a width of 10 gives 3 blocks and a pitch of
        // 24.
        if (IsBlockFormat(format))
            level.pitch = static_cast<INT>((w + 3) / 4 * BlockBytes(format));
        else
            level.pitch = static_cast<INT>(w * (format == D3DFMT_A8 ? 1 : 4));
        // The sum is kept so that the destructor takes off exactly what was added.
        accountedBytes_ += static_cast<std::int64_t>(LevelBytes(w, h));
        levels_.push_back(std::move(level));
        // The texture is passed twice: as the container that counts references and as the target
        // of the surface's lock calls.
        surfaces_.push_back(std::make_unique<GlSurface>(GlSurface::EKind::TextureLevel, this, this, i, w, h, format,
                                                        pool, usage));
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    if (pool_ == D3DPOOL_DEFAULT)
        ++share_->defaultPoolObjects;
    share_->Account(D3DRTYPE_TEXTURE, accountedBytes_, true);
}

GlTexture::~GlTexture() {
    if (pool_ == D3DPOOL_DEFAULT)
        --share_->defaultPoolObjects;
    share_->Account(D3DRTYPE_TEXTURE, accountedBytes_, false);
    share_->DeleteFramebuffer(framebuffer_);
    share_->DeleteTexture(texture_);
}

std::size_t GlTexture::LevelBytes(UINT width, UINT height) const {
    if (IsBlockFormat(format_))
        return BlockLevelBytes(format_, static_cast<int>(width), static_cast<int>(height));
    return static_cast<std::size_t>(width) * height * (format_ == D3DFMT_A8 ? 1 : 4);
}

// Render targets cannot be locked, and each level holds one lock at a time, independent of the
// other levels.
HRESULT GlTexture::LockRect(UINT level, D3DLOCKED_RECT* outRect, const RECT* area, DWORD flags) {
    if (level >= levels_.size() || !outRect || IsRenderTarget())
        return D3DERR_INVALIDCALL;
    SLevel& entry = levels_[level];
    if (entry.locked)
        return D3DERR_INVALIDCALL;
    std::size_t offset = 0;
    if (area) {
        if (area->left < 0 || area->top < 0 || area->right > static_cast<LONG>(entry.width) ||
            area->bottom > static_cast<LONG>(entry.height) || area->left >= area->right || area->top >= area->bottom)
            return D3DERR_INVALIDCALL;
        // Block formats can only be addressed by whole blocks, so the corner rounds down to the
        // block that holds it. In a DXT1 level 64 wide the pitch is 128, and top 8, left 12 give 2
        // * 128 + 3 * 8 = 280.
        if (IsBlockFormat(format_))
            offset = static_cast<std::size_t>(area->top / 4) * entry.pitch +
                     static_cast<std::size_t>(area->left / 4) * BlockBytes(format_);
        else
            offset = static_cast<std::size_t>(area->top) * entry.pitch +
                     static_cast<std::size_t>(area->left) * (format_ == D3DFMT_A8 ? 1 : 4);
    }
    // A whole level locked to be written over needs no zeros first.
    std::uint8_t* const bytes = LevelData(entry, area || (flags & D3DLOCK_READONLY) || !(flags & D3DLOCK_DISCARD));
    // Leaves before the level is marked locked, so the caller may simply try again.
    if (!bytes)
        return E_OUTOFMEMORY;
    // The share hears of the change before the caller receives a pointer to write through; a
    // read-only lock changes nothing and skips it.
    if (!(flags & D3DLOCK_READONLY))
        share_->BeforeChange(this);
    outRect->Pitch = entry.pitch;
    outRect->pBits = bytes + offset;
    entry.locked = true;
    // UnlockRect receives no flags, so the kind of lock is remembered here for it.
    entry.readOnlyLock = (flags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

// The zeroed argument counts only on the first call that allocates. After that the existing bytes
// come back untouched, even for a lock that discards.
std::uint8_t* GlTexture::LevelData(SLevel& level, bool zeroed) {
    if (!level.bytes.Data() && !level.bytes.Allocate(LevelBytes(level.width, level.height), zeroed))
        return nullptr;
    return level.bytes.Data();
}

HRESULT GlTexture::UnlockRect(UINT level) {
    if (level >= levels_.size() || !levels_[level].locked)
        return D3DERR_INVALIDCALL;
    SLevel& entry = levels_[level];
    entry.locked = false;
    if (!entry.readOnlyLock) {
        // Both flags are needed: Realize looks at the texture's flag first and returns early
        // without it, then uses the level's flag to choose what to upload. The whole level goes
        // up, however small the locked area was.
        entry.dirty = true;
        dirty_ = true;
    }
    return D3D_OK;
}

HRESULT GlTexture::GetSurfaceLevel(UINT level, IDirect3DSurface9** outSurface) {
    if (level >= surfaces_.size() || !outSurface)
        return D3DERR_INVALIDCALL;
    // The reference goes on the texture because the surface's Release is passed on to it.
    AddRef();
    *outSurface = surfaces_[level].get();
    return D3D_OK;
}

// Works on the texture bound to the active unit, which Realize has set up; it must not be called
// on its own. Throws std::bad_alloc when a level's bytes cannot be allocated.
void GlTexture::Upload(UINT level) {
    SLevel& entry = levels_[level];
    GLsizei w = static_cast<GLsizei>(entry.width);
    GLsizei h = static_cast<GLsizei>(entry.height);
    GLint index = static_cast<GLint>(level);
    // A level never locked is sampled as zeros.
    if (!IsRenderTarget() && !LevelData(entry, true))
        throw std::bad_alloc();
    if (IsRenderTarget()) {
        // The null pointer reserves storage without filling it, so a new target's contents are
        // undefined until something is drawn or cleared.
        Gl::TexImage2D(GL_TEXTURE_2D, index, kTargetStorage, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    } else if (IsBlockFormat(format_)) {
        // Both the share's flag and the global check must agree before blocks go to GL as they
        // are. Otherwise they are decoded here to 4 bytes a pixel, so a 256x256 level needs a
        // temporary 262144 bytes.
        if (share_->compressedUpload && GlCompressedUploadAllowed()) {
            Gl::CompressedTexImage2D(GL_TEXTURE_2D, index, CompressedFormat(format_), w, h, 0,
                                     static_cast<GLsizei>(entry.bytes.Size()), entry.bytes.Data());
        } else {
            std::vector<std::uint8_t> decoded(static_cast<std::size_t>(w) * h * 4);
            DecodeBlocks(format_, entry.bytes.Data(), w, h, decoded.data());
            Gl::TexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, decoded.data());
        }
    } else if (format_ == D3DFMT_A8) {
        Gl::TexImage2D(GL_TEXTURE_2D, index, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, entry.bytes.Data());
    } else {
        // The level's B, G, R, A bytes go in as they are, taken for R, G, B, A: GL's storage is
        // R, G, B, A, so the bytes are copied, not converted, and the sampler's swizzle (set in
        // Realize) gives each channel back its place.
        Gl::TexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, entry.bytes.Data());
    }
    entry.dirty = false;
}

// Returns at once when nothing changed. Otherwise it leaves the scratch unit active, so code that
// binds textures afterwards must select its own unit first.
GLuint GlTexture::Realize() {
    if (texture_ && !dirty_)
        return texture_;
    Gl::ActiveTexture(kUploadUnit);
    if (!texture_) {
        Gl::GenTextures(1, &texture_);
        Gl::BindTexture(GL_TEXTURE_2D, texture_);
        Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // GL's default maximum level is 1000, and a mipmapped filter would then treat a shorter
        // chain as incomplete. Three levels give a maximum of 2.
        Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels_.size()) - 1);
        // D3D reads an alpha-only texel as black with that alpha, while GL holds the byte in red.
        // The swizzle moves it, so a byte of 255 samples as (0, 0, 0, 1).
        if (format_ == D3DFMT_A8) {
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ZERO);
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ZERO);
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ZERO);
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        } else if (!IsRenderTarget() && !IsBlockFormat(format_)) {
            // Stored as Upload gives the level's bytes: red where blue belongs.
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
        }
        // The fourth byte of this format carries no meaning, so sampling reads it as opaque
        // whatever was written there.
        if (format_ == D3DFMT_X8R8G8B8)
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        // A new GL texture has no storage yet, so every level is uploaded once, including those
        // never locked.
        for (SLevel& level : levels_)
            level.dirty = true;
    } else {
        Gl::BindTexture(GL_TEXTURE_2D, texture_);
    }
    dirty_ = false;
    for (UINT i = 0; i < levels_.size(); ++i)
        if (levels_[i].dirty)
            Upload(i);
    Gl::BindTexture(GL_TEXTURE_2D, 0);
    return texture_;
}

GLuint GlTexture::Framebuffer() {
    if (!IsRenderTarget())
        return 0;
    if (!framebuffer_) {
        // Realize comes first so that the texture has storage when it is attached. The call that
        // creates the framebuffer leaves it bound and later calls bind nothing, so the caller has
        // to bind the returned name itself.
        GLuint texture = Realize();
        Gl::GenFramebuffers(1, &framebuffer_);
        Gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    return framebuffer_;
}

// Buffers.

GlBuffer::GlBuffer(std::shared_ptr<GlContextShare> share, UINT length, D3DRESOURCETYPE type)
    : share_(std::move(share)), type_(type), bytes_(length, 0), dirtyBegin_(0), dirtyEnd_(length) {
    // The dirty range is half open, from begin up to but not including end, and starts as the
    // whole buffer.
    share_->Account(type_, length, true);
}

GlBuffer::~GlBuffer() {
    share_->Account(type_, static_cast<std::int64_t>(bytes_.size()), false);
    share_->DeleteBuffer(buffer_);
}

HRESULT GlBuffer::Lock(UINT offset, UINT size, void** outData) {
    if (!outData || offset > bytes_.size())
        return D3DERR_INVALIDCALL;
    // A size of 0 means up to the end: with 100 bytes and offset 40 it becomes 60. An offset equal
    // to the length passes and gives an empty lock.
    if (size == 0)
        size = static_cast<UINT>(bytes_.size()) - offset;
    if (static_cast<std::size_t>(offset) + size > bytes_.size())
        return D3DERR_INVALIDCALL;
    share_->BeforeChange(this);
    // A lock taken while another is open widens the range to cover both: [0, 16) and then [64, 80)
    // leave [0, 80), which one Unlock records.
    if (locked_) {
        lockBegin_ = std::min(lockBegin_, offset);
        lockEnd_ = std::max(lockEnd_, offset + size);
    } else {
        lockBegin_ = offset;
        lockEnd_ = offset + size;
    }
    locked_ = true;
    *outData = bytes_.data() + offset;
    return D3D_OK;
}

HRESULT GlBuffer::Unlock() {
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    std::lock_guard<std::mutex> guard(dirtyLock_);
    // An empty range is replaced, not merged. Realize resets it to [0, 0), and taking the minimum
    // with that 0 would turn a lock of [64, 80) into [0, 80).
    if (dirtyBegin_ >= dirtyEnd_) {
        dirtyBegin_ = lockBegin_;
        dirtyEnd_ = lockEnd_;
    } else {
        dirtyBegin_ = std::min<std::size_t>(dirtyBegin_, lockBegin_);
        dirtyEnd_ = std::max<std::size_t>(dirtyEnd_, lockEnd_);
    }
    return D3D_OK;
}

// Leaves the buffer bound to target in every case. The first call creates the store from the whole
// copy, whatever the dirty range says.
GLuint GlBuffer::Realize(GLenum target) {
    std::lock_guard<std::mutex> guard(dirtyLock_);
    if (!buffer_) {
        Gl::GenBuffers(1, &buffer_);
        Gl::BindBuffer(target, buffer_);
        Gl::BufferData(target, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(), GL_DYNAMIC_DRAW);
    } else {
        // The test below sends everything once the dirty part reaches half: of 1000 bytes, 500
        // dirty ones replace the whole store and 499 go up as a partial update.
        Gl::BindBuffer(target, buffer_);
        // Rewriting most of a buffer the last frame still draws from would wait for
        // that frame: hand GL a fresh store with the whole copy instead.
        if (dirtyBegin_ < dirtyEnd_ && (dirtyEnd_ - dirtyBegin_) * 2 >= bytes_.size())
            Gl::BufferData(target, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(), GL_DYNAMIC_DRAW);
        else if (dirtyBegin_ < dirtyEnd_)
            Gl::BufferSubData(target, static_cast<GLintptr>(dirtyBegin_), static_cast<GLsizeiptr>(dirtyEnd_ - dirtyBegin_),
                              bytes_.data() + dirtyBegin_);
    }
    // Still under dirtyLock_, so a range added by an Unlock on another thread cannot fall between
    // the upload and this reset.
    dirtyBegin_ = dirtyEnd_ = 0;
    return buffer_;
}

// Swap chains.

GlSwapChain::GlSwapChain(std::shared_ptr<GlContextShare> share, HWND window, UINT width, UINT height, bool implicit)
    : share_(std::move(share)), window_(window), width_(width), height_(height), implicit_(implicit),
      backBuffer_(GlSurface::EKind::BackBuffer, this, nullptr, 0, width, height, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                  D3DUSAGE_RENDERTARGET) {
    // The surface needs the chain to find its framebuffer. It is a member of the chain and counts
    // on it as its container, so it never deletes itself.
    backBuffer_.SetBackBuffer(this);
    if (!implicit_)
        ++share_->defaultPoolObjects;
}

GlSwapChain::~GlSwapChain() {
    if (!implicit_)
        --share_->defaultPoolObjects;
    share_->DeleteFramebuffer(framebuffer_);
    share_->DeleteTexture(texture_);
}

// The rectangles, region and flags are ignored. The device does the presenting, and once the share
// has none the call fails.
HRESULT GlSwapChain::Present(const RECT*, const RECT*, HWND destWindow, const void*, DWORD) {
    GlDevice* device = share_->device;
    if (!device)
        return D3DERR_INVALIDCALL;
    return device->PresentSwapChain(*this, destWindow);
}

HRESULT GlSwapChain::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** outSurface) {
    if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO || !outSurface)
        return D3DERR_INVALIDCALL;
    // There is one back buffer, and the pointer handed out is to a member, so the reference taken
    // is on the chain itself.
    AddRef();
    *outSurface = &backBuffer_;
    return D3D_OK;
}

void GlSwapChain::Resize(UINT width, UINT height) {
    width_ = width;
    height_ = height;
    backBuffer_.SetSize(width, height);
    // The same texture name gets new storage, so a framebuffer already attached to it stays valid,
    // though its contents are lost. Before the first Framebuffer call there is no texture, and the
    // stored size is enough.
    if (texture_) {
        Gl::ActiveTexture(kUploadUnit);
        Gl::BindTexture(GL_TEXTURE_2D, texture_);
        Gl::TexImage2D(GL_TEXTURE_2D, 0, kTargetStorage, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                       GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        Gl::BindTexture(GL_TEXTURE_2D, 0);
    }
}

// Creates the texture and framebuffer on first use at the current size. That call leaves the
// framebuffer bound, later ones do not.
GLuint GlSwapChain::Framebuffer() {
    if (!framebuffer_) {
        Gl::ActiveTexture(kUploadUnit);
        Gl::GenTextures(1, &texture_);
        Gl::BindTexture(GL_TEXTURE_2D, texture_);
        // The texture has one level only, and GL's default minifying filter expects mipmaps;
        // capping the chain at level 0 makes it complete.
        Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        Gl::TexImage2D(GL_TEXTURE_2D, 0, kTargetStorage, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), 0,
                       GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        Gl::BindTexture(GL_TEXTURE_2D, 0);
        Gl::GenFramebuffers(1, &framebuffer_);
        Gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    return framebuffer_;
}

HRESULT GlQuery::GetData(void* outData, DWORD size, DWORD) {
    // With no place to write to, the call only asks whether the result is ready, and it is at any
    // time.
    if (!outData)
        return D3D_OK;
    if (size < sizeof(D3DDEVINFO_RESOURCEMANAGER))
        return D3DERR_INVALIDCALL;
    // Account changes several fields under this same lock, so the copy cannot catch them half
    // updated.
    std::lock_guard<std::mutex> guard(share_->lock);
    std::memcpy(outData, &share_->statistics, sizeof(D3DDEVINFO_RESOURCEMANAGER));
    return D3D_OK;
}

} // namespace Velto
