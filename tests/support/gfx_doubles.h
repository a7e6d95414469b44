/*
 * Stands in for the graphics layer in tests by keeping what it is told in public fields instead of
 * drawing. A RendererInstallation makes a renderer the current one; code under test then asks it
 * for images, texts or shapes and gets objects whose setters store values, raise counters or write
 * log lines for the test to read. The recording and logging renderers remember what they made
 * through weak pointers, so the lifetimes stay with the owners. Scenes and recording objects point
 * at each other without ownership, and the destructor on either side clears the link.
 */
#pragma once
// Doubles of the graphics layer as the hierarchy meets it: a renderer that
// makes recording graphics objects and counts draw-order numbers and frames,
// a stub renderer answering everything empty, and a graphics scene that lists
// what it holds. A RendererInstallation puts
// a renderer in place for its own lifetime.
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy_object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

// Declared ahead because the object keeps a plain pointer to its scene; the object's destructor
// needs the full class and is therefore defined after it.
class RecordingGfxScene;

// Stands for every kind of drawable: the hierarchy only sets what the base interfaces offer.
// As a text it keeps its text and font name.
class RecordingGfxObject final : public IGfxImage2D,
                                 public IGfxText2D,
                                 public IGfxWideImage2D,
                                 public IGfxCustom2D,
                                 public IGfxAnimatedCustom2D,
                                 public IGfxParticleEmitter2D {
public:
    explicit RecordingGfxObject(std::string kindName) : kind(std::move(kindName)) {}
    ~RecordingGfxObject() override;

    bool IsVisible() override { return visible; }
    // Counts each call, also one that changes nothing, so a test can tell repeated setting from a
    // single change.
    bool SetVisible(bool on) override {
        visible = on;
        ++visibilityCalls;
        return true;
    }
    // Answers whether the state changed: on a new object the first Activate gives true and a
    // second one false. Deactivate works the same way from the other side.
    bool Activate() override { return !std::exchange(active, true); }
    bool Deactivate() override { return std::exchange(active, false); }
    bool IsActive() override { return active; }
    // The owner is held weakly, so out becomes null once the owner is gone. The returned reference
    // is the caller's own out, not a member.
    std::shared_ptr<CHierarchyObject>& GetOwner(std::shared_ptr<CHierarchyObject>& out) override {
        return out = owner.lock();
    }
    bool SetOwner(const std::shared_ptr<CHierarchyObject>& object) override {
        owner = object;
        return true;
    }
    const Matrix4* GetMatrix() override { return &matrix; }
    bool SetMatrix(const Matrix4& value) override {
        matrix = value;
        absolute = false;
        ++matrixCalls;
        return true;
    }
    // Shares the matrix field with SetMatrix, so the last call of either wins and the absolute
    // flag tells which it was. matrixCalls is not raised here.
    bool SetAbsoluteMatrix(const Matrix4& value) override {
        matrix = value;
        absolute = true;
        return true;
    }
    // The number is stored signed and handed back unsigned: 0xFFFFFFFF is kept as -1 in order and
    // reads back as 0xFFFFFFFF. The group is treated alike.
    std::uint32_t GetOrder() override { return static_cast<std::uint32_t>(order); }
    bool SetOrder(std::uint32_t value) override {
        order = static_cast<std::int32_t>(value);
        return true;
    }
    std::uint32_t GetGroup() override { return static_cast<std::uint32_t>(group); }
    bool SetGroup(std::uint32_t value) override {
        group = static_cast<std::int32_t>(value);
        return true;
    }
    bool SetTimeSource(const std::shared_ptr<IAVSyncTimer>&) override { return false; }
    const color* GetColor() override { return &tint; }
    bool SetColor(const color& value) override {
        tint = value;
        ++colorCalls;
        return true;
    }
    std::int32_t GetBlendMode() override { return 1; }
    bool SetBlendMode(std::int32_t) override { return true; }
    void Update(float seconds) override {
        updatedSeconds += seconds;
        ++updates;
        // Called after the counters are raised, so the callback already sees this update included.
        if (duringUpdate)
            duringUpdate();
    }
    // Off: the counts above see every update. On, it stands for a still picture, whose owner
    // may pass it by.
    bool IsUpdateIdle() override { return standsStill; }

    const std::string& GetImageName() override { return imageName; }
    // The name is recorded although the answer is false, so tests read imageName rather than the
    // result.
    bool SetImage(const std::string& name) override {
        imageName = name;
        return false;
    }
    bool SetTextureCoords(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                          const vec2& bottomRight) override {
        textureCorners = {topLeft, topRight, bottomLeft, bottomRight};
        return true;
    }
    bool SetTextureRect(const rect& area) override {
        textureRect = area;
        return true;
    }
    bool GetWrap() override { return false; }
    bool SetWrap(bool) override { return true; }
    // The picture's own size, given by the renderer when it makes the object. SetSize changes
    // width and height and leaves this alone.
    float GetImageWidth() override { return imageWidth; }
    float GetImageHeight() override { return imageHeight; }
    float GetWidth() override { return width; }
    float GetHeight() override { return height; }
    bool SetSize(float w, float h) override {
        width = w;
        height = h;
        return true;
    }
    bool HasContent() override { return false; }
    void GetImage(std::shared_ptr<IGfxImage>& out) override { out.reset(); }
    bool Play(bool) override { return false; }
    bool Stop() override { return false; }
    bool Pause() override { return false; }
    bool Resume() override { return false; }
    bool IsPlaying() override { return false; }
    bool IsPaused() override { return false; }
    bool IsLooping() override { return false; }
    bool SetLooping(bool) override { return false; }
    std::uint32_t GetFrameCount() override { return 0; }
    std::uint32_t GetCurrentFrame() override { return 0; }
    bool SetCurrentFrame(std::uint32_t) override { return false; }
    bool HasWrapped() override { return false; }
    bool HasFinished() override { return false; }
    float GetFrameTime(std::uint32_t) override { return 0.0f; }
    std::uint32_t GetFrameAtTime(float) override { return 0; }
    bool SetParticles(const std::vector<SGfxParticle>& particles) override {
        // Keeps the count alone, not the particles; a call with an empty list sets it back to 0.
        particleCount = particles.size();
        return true;
    }
    // Grows (never shrinks) the arrays to the counts, as the real shape does, so that an
    // update may write more vertices than the last build; quads are counted by triangle pairs.
    bool Resize(std::int32_t type, std::uint32_t vertexCount, std::uint32_t primitiveCount) override {
        shapeType = type;
        reservedVertices = vertexCount;
        reservedPrimitives = primitiveCount;
        // Depths grow with positions because AddVertex writes one element to each. Existing
        // elements keep their values, and a smaller count changes nothing but the reserved
        // numbers.
        if (positions.size() < vertexCount) {
            positions.resize(vertexCount);
            depths.resize(vertexCount);
        }
        if (colors.size() < vertexCount)
            colors.resize(vertexCount);
        if (texCoords.size() < vertexCount)
            texCoords.resize(vertexCount);
        // Two triangles make one quad, so 6 primitives of this type give room for 3 quads, and 7
        // also give 3. The index list and the second texture coordinates are not grown here.
        if (type == 1 && quads.size() < primitiveCount / 2)
            quads.resize(primitiveCount / 2);
        return true;
    }
    // As a custom shape it records its arrays: build mode appends, update mode overwrites
    // from the first element on; a write past the end in update mode is counted, not kept.
    bool BeginBuild(std::int32_t type) override {
        shapeType = type;
        shapeMode = ShapeMode::Building;
        ++builds;
        // A build starts from empty arrays, which also drops any room Resize had made. After it,
        // an update can overwrite just as many elements as were appended, unless Resize grows the
        // arrays again.
        positions.clear();
        depths.clear();
        colors.clear();
        texCoords.clear();
        secondTexCoords.clear();
        indices.clear();
        quads.clear();
        return false;
    }
    bool EndBuild() override {
        shapeMode = ShapeMode::Idle;
        return false;
    }
    bool BeginUpdate() override {
        shapeMode = ShapeMode::Updating;
        ++shapeUpdates;
        // Without this reset a second update would go on where the last one stopped. The arrays
        // themselves stay: an update that writes 2 of 4 vertices leaves the last two as they were.
        positionCursor = depthCursor = colorCursor = texCoordCursor = secondTexCoordCursor = quadCursor = 0;
        return false;
    }
    bool EndUpdate() override {
        shapeMode = ShapeMode::Idle;
        return false;
    }
    bool Clear() override { return true; }
    void AddVertex(float x, float y, float z) override {
        // A vertex goes into two arrays, each with its own cursor. One vertex too many in an
        // update therefore raises outOfMode by 2, not by 1.
        Put(positions, positionCursor, vec2{x, y});
        Put(depths, depthCursor, z);
    }
    void AddVertex(const vec3& position) override { AddVertex(position.x, position.y, position.z); }
    void AddVertex(float x, float y) override { AddVertex(x, y, 0.0f); }
    void AddVertex(const vec2& position) override { AddVertex(position.x, position.y, 0.0f); }
    void AddColor(const color& value) override { Put(colors, colorCursor, value); }
    void AddTexCoord(float u, float v) override { Put(texCoords, texCoordCursor, vec2{u, v}); }
    void AddSecondTexCoord(float u, float v) override { Put(secondTexCoords, secondTexCoordCursor, vec2{u, v}); }
    void AddIndex(std::uint16_t index) override {
        // Indices can be appended but not overwritten. During an update each one is counted in
        // outOfMode, so an AddTriangle there adds 3; in the other modes, idle included, the index
        // is appended.
        if (shapeMode == ShapeMode::Updating)
            ++outOfMode;
        else
            indices.push_back(index);
    }
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) override {
        AddIndex(a);
        AddIndex(b);
        AddIndex(c);
    }
    // Quads are counted, apart from the indices.
    void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) override {
        // Unlike the vertex data, a quad that comes past the end in an update, or while the shape
        // is idle, is dropped without raising outOfMode.
        if (shapeMode == ShapeMode::Building)
            quads.push_back({a, b, c, d});
        else if (shapeMode == ShapeMode::Updating && quadCursor < quads.size())
            quads[quadCursor++] = {a, b, c, d};
    }
    std::uint32_t GetPrimitiveCount() override { return primitiveCount; }
    // Separate from reservedPrimitives, which holds what the last Resize asked for.
    bool SetPrimitiveCount(std::uint32_t count) override {
        primitiveCount = count;
        return true;
    }
    bool SetSecondImage(const std::string& name) override {
        secondImageName = name;
        return true;
    }
    bool GetTextured() override { return true; }
    bool SetTextured(bool) override { return true; }
    bool IsSecondTextureEnabled() override { return secondEnabled; }
    bool SetSecondTextureEnabled(bool on) override {
        secondEnabled = on;
        return true;
    }
    std::int32_t GetSecondAlphaOp() override { return secondAlphaOp; }
    bool SetSecondAlphaOp(std::int32_t op) override {
        secondAlphaOp = op;
        return true;
    }
    std::int32_t GetSecondColorOp() override { return secondColorOp; }
    bool SetSecondColorOp(std::int32_t op) override {
        secondColorOp = op;
        return true;
    }
    const std::string& GetText() override { return text; }
    bool SetText(const std::string& value) override {
        text = value;
        ++textCalls;
        return true;
    }
    const std::string& GetFontName() override { return fontName; }
    bool SetFont(const std::string& name) override {
        fontName = name;
        ++fontCalls;
        return true;
    }
    float GetFontHeight() override { return 0.0f; }
    bool SetPixelSnap(bool on) override {
        pixelSnap = on;
        return true;
    }
    bool GetPixelSnap() override { return pixelSnap; }
    std::shared_ptr<IGfxFont> GetFont() override { return nullptr; }
    float GetFontTop() override { return 0.0f; }
    float GetFontBottom() override { return 0.0f; }
    float GetFullHeight() override { return 0.0f; }
    float GetLineHeight() override { return 0.0f; }
    float GetTextTop() override { return 0.0f; }
    float GetTextBottom() override { return 0.0f; }
    float GetTextHeight() override { return textHeight; }

    std::string kind;
    bool visible = true;
    bool active = false;
    // Weak, so that a drawable does not keep its hierarchy object alive when that object in turn
    // holds the drawable.
    std::weak_ptr<CHierarchyObject> owner;
    std::int32_t order = 0;
    std::int32_t group = 0;
    color tint{};
    Matrix4 matrix;
    // The matrix is the world matrix itself, not one relative to the owner's.
    bool absolute = false;
    // What the picture's size reads as.
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    std::string imageName;
    // The last texture corners: top-left, top-right, bottom-left, bottom-right.
    std::array<vec2, 4> textureCorners{vec2{0.0f, 0.0f}, vec2{1.0f, 0.0f}, vec2{0.0f, 1.0f}, vec2{1.0f, 1.0f}};
    // The records of the last SetParticles.
    std::size_t particleCount = 0;
    // Reads as 100 by 100 until SetSize is called, so that code dividing by the size has something
    // to work with.
    float width = 100.0f;
    float height = 100.0f;
    std::string text;
    std::string fontName = "Default";
    // What a text reads as its height.
    float textHeight = 0.0f;
    bool pixelSnap = true;
    int visibilityCalls = 0;
    int colorCalls = 0;
    int textCalls = 0;
    int fontCalls = 0;
    int matrixCalls = 0;
    int updates = 0;
    float updatedSeconds = 0.0f;
    bool standsStill = false;
    // Run at the end of each update, e.g. to give another object work meanwhile.
    std::function<void()> duringUpdate;
    // The scene that lists this object, or null. RecordingGfxScene sets and clears it, and it must
    // agree with the scene's list, since the destructor relies on it to take the object out.
    RecordingGfxScene* scene = nullptr;
    // The custom shape's arrays and modes.
    enum class ShapeMode { Idle, Building, Updating };
    ShapeMode shapeMode = ShapeMode::Idle;
    std::int32_t shapeType = 0;
    int builds = 0;
    int shapeUpdates = 0;
    rect textureRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::uint32_t reservedVertices = 0;
    std::uint32_t reservedPrimitives = 0;
    std::uint32_t primitiveCount = 0;
    std::vector<std::array<std::uint16_t, 4>> quads;
    // Writes outside both modes, or past the arrays in update mode.
    int outOfMode = 0;
    // Filled by Put, as are the depths, colours and both sets of texture coordinates. The arrays
    // can differ in length when a shape adds, say, fewer colours than vertices.
    std::vector<vec2> positions;
    // The z of each position.
    std::vector<float> depths;
    std::vector<color> colors;
    std::vector<vec2> texCoords;
    std::vector<vec2> secondTexCoords;
    std::vector<std::uint16_t> indices;
    // The second texture and its stage operations.
    std::string secondImageName;
    bool secondEnabled = false;
    std::int32_t secondAlphaOp = 0;
    std::int32_t secondColorOp = 0;

private:
    // Writes one element according to the mode: a build appends, an update overwrites at the
    // cursor and moves it on. With 4 values and the cursor at 3, the next write replaces the last
    // value and moves the cursor to 4; the one after it only raises outOfMode. While the shape is
    // idle each write is counted and nothing is stored.
    template <class T>
    void Put(std::vector<T>& values, std::size_t& cursor, const T& value) {
        if (shapeMode == ShapeMode::Building) {
            values.push_back(value);
        } else if (shapeMode == ShapeMode::Updating && cursor < values.size()) {
            values[cursor++] = value;
        } else {
            ++outOfMode;
        }
    }
    // One cursor for each array, so a shape may write its vertices, colours and coordinates in
    // whatever order it likes during an update.
    std::size_t positionCursor = 0;
    std::size_t quadCursor = 0;
    std::size_t depthCursor = 0;
    std::size_t colorCursor = 0;
    std::size_t texCoordCursor = 0;
    std::size_t secondTexCoordCursor = 0;
};

// Lists objects without owning them. An object is in at most one scene's list, and its scene
// pointer names that scene; AddObject, RemoveObject and both destructors keep the two sides in
// step.
class RecordingGfxScene final : public IGfxScene2D {
public:
    ~RecordingGfxScene() override {
        // Objects may outlive the scene, and without this their destructors would call Forget on a
        // scene that is gone.
        for (RecordingGfxObject* object : objects)
            object->scene = nullptr;
    }
    bool AddObject(const std::shared_ptr<IGfxObject>& object) override {
        auto* recording = dynamic_cast<RecordingGfxObject*>(object.get());
        if (recording == nullptr)
            return false;
        // Taking the object out first keeps it in one list, once. Adding it again to the same
        // scene moves it to the end and raises additions. A move from another scene does not raise
        // that scene's removals.
        if (recording->scene != nullptr)
            recording->scene->Forget(recording);
        recording->scene = this;
        objects.push_back(recording);
        ++additions;
        return true;
    }
    bool RemoveObject(const std::shared_ptr<IGfxObject>& object) override {
        auto* recording = dynamic_cast<RecordingGfxObject*>(object.get());
        // Counts the attempts, including those that fail below because the object is null, of
        // another class or not in this scene.
        ++removals;
        if (recording == nullptr || recording->scene != this)
            return false;
        Forget(recording);
        recording->scene = nullptr;
        return true;
    }
    bool Clear() override { return true; }
    bool AddScene(const std::shared_ptr<IGfxScene>&) override { return false; }
    bool RemoveScene(const std::shared_ptr<IGfxScene>&) override { return false; }
    bool ClearScenes() override { return true; }
    bool GatherScenes(std::vector<std::shared_ptr<IGfxScene>>&) override { return true; }
    bool OnObjectCountExceeded() override { return true; }

    // Changes the list alone; the caller deals with the object's scene pointer. AddObject
    // overwrites it, RemoveObject clears it, and in the object's destructor it no longer matters.
    void Forget(RecordingGfxObject* object) { std::erase(objects, object); }
    bool Holds(const std::shared_ptr<IGfxObject2D>& object) const {
        auto* recording = dynamic_cast<RecordingGfxObject*>(object.get());
        // A null or foreign object turns into a null pointer here, which AddObject does not list,
        // so the answer is false.
        return std::find(objects.begin(), objects.end(), recording) != objects.end();
    }

    std::vector<RecordingGfxObject*> objects;
    int additions = 0;
    int removals = 0;
};

// Takes the dying object out of its scene's list, which would otherwise keep a dangling pointer.
// It is inline because the header may be included by several sources.
inline RecordingGfxObject::~RecordingGfxObject() {
    if (scene != nullptr)
        scene->Forget(this);
}


// Answers every operation of the graphics renderer empty or false; keeps the debug text lines.
class StubGfxRenderer : public IGfxRenderer {
public:
    // The debug lists only grow: each call appends, and the order of the calls is the order of the
    // entries.
    std::vector<std::pair<std::string, color>> debugTexts;
    struct SDebugLine {
        vec2 from;
        vec2 to;
        color colour;
    };
    std::vector<SDebugLine> debugLines;
    struct SCenteredText {
        vec2 at;
        std::string text;
        color colour;
    };
    std::vector<SCenteredText> centeredTexts;

    // This and the other creators return null, so code run against the plain stub must cope with
    // getting no drawable. RecordingGfxRenderer and LoggingImageRenderer override the ones they
    // support.
    std::shared_ptr<IGfxViewport> CreateViewport() override { return nullptr; }
    std::shared_ptr<IGfxScene2D> CreateScene2D() override { return nullptr; }
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() override { return nullptr; }
    std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string&, int, int, std::uint8_t) override {
        return nullptr;
    }
    std::shared_ptr<IGfxText2D> CreateText2D() override { return nullptr; }
    std::shared_ptr<IGfxImage2D> CreateImage2D() override { return nullptr; }
    std::shared_ptr<IGfxWideImage2D> CreateWideImage2D() override { return nullptr; }
    std::shared_ptr<IGfxCustom2D> CreateCustom2D() override { return nullptr; }
    std::shared_ptr<IGfxAnimatedCustom2D> CreateAnimatedCustom2D() override { return nullptr; }
    std::shared_ptr<IGfxParticleEmitter2D> CreateParticleEmitter2D() override { return nullptr; }
    std::shared_ptr<IGfxChart2D> CreateChart2D() override { return nullptr; }
    int GetTextureMemoryUsage() override { return 0; }
    bool ReleaseIdleResources(bool) override { return true; }
    void PaintCapturedFrame() override {}
    void RequestCapture() override {}
    void RequestScreenshot() override {}
    void SetMirrorImage(const std::shared_ptr<IGfxImage2D>&) override {}
    void SetMirrorOffset(const vec2&) override {}
    bool Update() override { return false; }
    int GetRendererType() override { return -1; }
    bool SetRendererType(int) override { return false; }
    bool IsVSyncEnabled() override { return false; }
    bool SetVSync(bool) override { return false; }
    std::shared_ptr<IGfxImage> GetImage(const std::string&) override { return nullptr; }
    std::shared_ptr<IGfxFont> GetFont(const std::string&) override { return nullptr; }
    bool IsFullscreen() override { return false; }
    bool SetFullscreen(bool) override { return false; }
    std::shared_ptr<IGfxRenderWindow> GetActiveRenderWindow() override { return nullptr; }
    bool SetActiveRenderWindow(const std::shared_ptr<IGfxRenderWindow>&) override { return true; }
    bool SetSizes(int, int, int, int, int, int) override { return true; }
    bool GetKeepAspect() override { return true; }
    bool SetKeepAspect(bool) override { return true; }
    // The two outputs are left untouched, so a caller must look at the result before it uses them.
    bool GetClientSize(int&, int&) override { return false; }
    void SetTag(int) override {}
    bool Shutdown() override { return true; }
    bool ExecuteCommand(const std::string&) override { return false; }
    bool AddScene(const std::shared_ptr<IGfxRenderTarget>&, const std::shared_ptr<IGfxViewport>&,
                  const std::shared_ptr<IGfxScene>&) override {
        return false;
    }
    bool AddScenes(const std::shared_ptr<IGfxRenderTarget>&, const std::shared_ptr<IGfxViewport>&,
                   const std::vector<std::shared_ptr<IGfxScene>>&) override {
        return false;
    }
    std::shared_ptr<IGfxScene2D> GetDefaultScene() override { return nullptr; }
    std::shared_ptr<IGfxRenderWindow> GetMainRenderWindow() override { return nullptr; }
    void AddDebugTextCentered(const vec2& at, const std::string& text, const color& value) override {
        centeredTexts.push_back({at, text, value});
    }
    void AddDebugText(const std::string& text, const color& value) override { debugTexts.push_back({text, value}); }
    void AddDebugLine(const vec2& from, const vec2& to, const color& value) override {
        debugLines.push_back({from, to, value});
    }
    // Answers true but keeps the collected texts and lines, so a test can still read them after
    // the code under test has cleared its output.
    bool ClearDebugOutput() override { return true; }
    bool GetDisplayModes(std::vector<SDisplayMode>&) override { return false; }
    bool FindDisplayMode(int, int, int, int&, int&) override { return false; }
    bool RefreshFonts() override { return true; }
    void PrepareFonts() override {}
    std::shared_ptr<IGfxImage> CreateImageFromPixels(const std::string&, const std::uint32_t*, int, int) override {
        return nullptr;
    }
    void ClearImageContent(const std::string&) override {}
    bool SetFlag(std::uint32_t, bool) override { return true; }
    bool EnableFlags(std::uint32_t) override { return true; }
    bool DisableFlags(std::uint32_t) override { return true; }
    bool ToggleFlags(std::uint32_t) override { return true; }
    bool IsFlagSet(std::uint32_t) override { return false; }
    bool GetImageSize(const std::string&, int&, int&) override { return false; }
    bool RemoveIdleImages() override { return true; }
    void ClearScreen(bool, bool) override {}
    int TakePresentTime() override { return 0; }
    bool RaiseDrawFloor(std::uint32_t, std::uint32_t) override { return false; }
    bool ForwardToLowLevel(int, int) override { return false; }
    // The same number each time. A test that looks at draw order needs one of the derived
    // renderers, which count up.
    std::int32_t NextId() override { return 0; }
    void SetNextId(std::int32_t) override {}
    void SwitchToNullRenderer() override {}
    void RestoreRendererType() override {}
    bool RequestRendererReset() override { return true; }
    bool ConvertToTextureContainer(const std::shared_ptr<IStreamReader>&, bool, std::vector<std::uint8_t>&) override {
        return false;
    }
    std::int32_t TakeFrameCount() override { return 0; }
    void SetCursorDrawable(const std::shared_ptr<IGfxImage2D>&) override {}
    void SetCursorHotSpot(const vec2&) override {}
};

// Hands out RecordingGfxObject for six kinds of drawable and records the calls that matter to
// frame handling. Update, TakeFrameCount and SetNextId write to calls in the order they come, so a
// test can check their sequence; NextId does not.
class RecordingGfxRenderer final : public StubGfxRenderer {
public:
    std::shared_ptr<IGfxImage2D> CreateImage2D() override { return Make("image"); }
    std::shared_ptr<IGfxText2D> CreateText2D() override { return Make("text"); }
    std::shared_ptr<IGfxWideImage2D> CreateWideImage2D() override { return Make("wide image"); }
    std::shared_ptr<IGfxCustom2D> CreateCustom2D() override { return Make("custom"); }
    std::shared_ptr<IGfxAnimatedCustom2D> CreateAnimatedCustom2D() override { return Make("animated custom"); }
    std::shared_ptr<IGfxParticleEmitter2D> CreateParticleEmitter2D() override { return Make("particle emitter"); }
    // Gives the current number and then moves on: 1, 2, 3 on a new renderer. After SetNextId(10)
    // the next answer is 10.
    std::int32_t NextId() override { return nextId++; }
    void SetNextId(std::int32_t value) override {
        nextId = value;
        calls.push_back("SetNextId " + std::to_string(value));
    }
    bool RaiseDrawFloor(std::uint32_t group, std::uint32_t order) override {
        // Both numbers are stored signed, in the same form as the group and order fields of
        // RecordingGfxObject, so they can be compared directly.
        occluders.emplace_back(static_cast<std::int32_t>(group), static_cast<std::int32_t>(order));
        return true;
    }
    bool Update() override {
        ++frames;
        calls.push_back("Update");
        return true;
    }
    std::int32_t TakeFrameCount() override {
        calls.push_back("TakeFrameCount");
        // Reading also resets: after three updates the first call gives 3 and the next gives 0.
        const std::int32_t taken = frames;
        frames = 0;
        return taken;
    }

    // One class serves every creator because it implements all their interfaces; kind tells a test
    // which creator was asked.
    std::shared_ptr<RecordingGfxObject> Make(const char* kind) {
        auto object = std::make_shared<RecordingGfxObject>(kind);
        // The size is copied at creation. Changing madeImageSize later affects new objects and not
        // those already handed out.
        object->imageWidth = madeImageSize.x;
        object->imageHeight = madeImageSize.y;
        made.push_back(object);
        return object;
    }
    bool GetImageSize(const std::string& name, int& outWidth, int& outHeight) override {
        // Counts unknown names too, so a test can check how often the code under test asks. For an
        // unknown name the outputs stay as they were.
        ++imageSizeQuestions;
        const auto found = imageSizes.find(name);
        if (found == imageSizes.end())
            return false;
        outWidth = found->second.first;
        outHeight = found->second.second;
        return true;
    }
    // Held by a shared pointer, so the cursor image stays alive until another one is set or the
    // renderer goes.
    void SetCursorDrawable(const std::shared_ptr<IGfxImage2D>& drawable) override { cursorDrawable = drawable; }
    void SetCursorHotSpot(const vec2& hotSpot) override { cursorHotSpot = hotSpot; }

    std::int32_t nextId = 1;
    std::int32_t frames = 0;
    // The picture size of the images made from now on, and the sizes GetImageSize answers.
    vec2 madeImageSize{};
    std::map<std::string, std::pair<int, int>> imageSizes;
    int imageSizeQuestions = 0;
    std::shared_ptr<IGfxImage2D> cursorDrawable;
    vec2 cursorHotSpot{};
    std::vector<std::string> calls;
    // In order of creation. Entries are not removed when their object dies, so lock each one and
    // check it before use.
    std::vector<std::weak_ptr<RecordingGfxObject>> made;
    // (gfx parameter, order number) of each full-screen occluder marked.
    std::vector<std::pair<std::int32_t, std::int32_t>> occluders;
};

// The recording object behind a graphics object the hierarchy handed out.
inline RecordingGfxObject* Recorded(const std::shared_ptr<IGfxObject2D>& object) {
    // Null for an empty pointer or a drawable of another class, such as a LoggingImage.
    return dynamic_cast<RecordingGfxObject*>(object.get());
}

// What a logging image knows of its textures: size and, for animated ones, frame count and
// seconds per frame.
struct SLoggedTexture {
    float width = 0.0f;
    float height = 0.0f;
    std::uint32_t frames = 1;
    // Must be above zero for a looping image: Update takes it off the clock again and again until
    // less than one frame's time is left.
    float frameSeconds = 0.1f;
};
using LoggedTextureTable = std::map<std::string, SLoggedTexture>;

// An image and wide image that logs every setter in call order ("SetSize 100x50") and plays
// an animation over the table's frames: each Update moves on whole frames; a looped
// animation wraps to frame 0 (HasWrapped during that update), an unlooped one stops on its
// last frame (HasFinished during that update).
class LoggingImage final : public IGfxImage2D, public IGfxWideImage2D {
public:
    // The table is borrowed and has to outlive the image. It may be null; the image then reads as
    // one frame of size 0 by 0.
    LoggingImage(std::string kindName, const LoggedTextureTable* textures) : kind(std::move(kindName)), table(textures) {}

    bool IsVisible() override { return visible; }
    bool SetVisible(bool on) override {
        visible = on;
        Log([&] { return std::string("SetVisible " + std::to_string(on ? 1 : 0)); });
        return true;
    }
    bool Activate() override { return !std::exchange(active, true); }
    bool Deactivate() override { return std::exchange(active, false); }
    bool IsActive() override { return active; }
    std::shared_ptr<CHierarchyObject>& GetOwner(std::shared_ptr<CHierarchyObject>& out) override {
        return out = owner.lock();
    }
    bool SetOwner(const std::shared_ptr<CHierarchyObject>& object) override {
        owner = object;
        return true;
    }
    const Matrix4* GetMatrix() override { return &matrix; }
    bool SetMatrix(const Matrix4& value) override {
        matrix = value;
        // Logs two elements of the matrix, (3, 0) and (3, 1); with 10 and 20.5 there the line is
        // "SetMatrix 10,20.5". A change elsewhere in the matrix shows in the matrix field but not
        // in the line.
        Log([&] { return std::string("SetMatrix " + Trim(value(3, 0)) + "," + Trim(value(3, 1))); });
        return true;
    }
    // Logged as SetMatrix, so the log does not tell the two calls apart.
    bool SetAbsoluteMatrix(const Matrix4& value) override { return SetMatrix(value); }
    std::uint32_t GetOrder() override { return order; }
    // Stored without a log line, like the group, owner, time source and colour; tests read those
    // from the fields.
    bool SetOrder(std::uint32_t value) override {
        order = value;
        return true;
    }
    std::uint32_t GetGroup() override { return group; }
    bool SetGroup(std::uint32_t value) override {
        group = value;
        return true;
    }
    bool SetTimeSource(const std::shared_ptr<IAVSyncTimer>& clock) override {
        timeSource = clock;
        return true;
    }
    const color* GetColor() override { return &tint; }
    bool SetColor(const color& value) override {
        tint = value;
        return true;
    }
    std::int32_t GetBlendMode() override { return blendMode; }
    bool SetBlendMode(std::int32_t mode) override {
        blendMode = mode;
        Log([&] { return std::string("SetBlendMode " + std::to_string(mode)); });
        return true;
    }
    void Update(float seconds) override {
        // Cleared before the early return, so a wrap or an end is reported for one update even if
        // the image is stopped or paused afterwards.
        wrapped = false;
        finished = false;
        if (!playing || paused)
            return;
        const SLoggedTexture texture = Texture();
        clock += seconds;
        // One long update can pass several frames. With 3 frames of 0.25 seconds, looping from
        // frame 0, an update of 1.0 goes to frames 1 and 2, wraps to 0 and ends on 1 with wrapped
        // set and the clock at 0. Without looping the third step ends the animation on frame 2.
        while (playing && clock >= texture.frameSeconds) {
            clock -= texture.frameSeconds;
            if (frame + 1 < texture.frames) {
                ++frame;
            } else if (looping) {
                frame = 0;
                wrapped = true;
            } else {
                // Ends the loop as well. The frame stays on the last one, and time left on the
                // clock is discarded by the next Play.
                playing = false;
                finished = true;
            }
        }
    }

    const std::string& GetImageName() override { return imageName; }
    bool SetImage(const std::string& name) override {
        imageName = name;
        // The kept entry belongs to the former name; without this the image would go on reading
        // the old picture's size and frames. The current frame and the clock are not reset.
        foundTexture_ = nullptr;
        Log([&] { return std::string("SetImage " + name); });
        return false;
    }
    bool SetTextureCoords(const vec2&, const vec2&, const vec2&, const vec2&) override { return true; }
    bool SetTextureRect(const rect& area) override {
        uv = area;
        Log([&] { return std::string("SetTextureRect " + Trim(area.left) + "," + Trim(area.top) + "," + Trim(area.right) + "," +
            Trim(area.bottom)); });
        return true;
    }
    bool GetWrap() override { return wrap; }
    bool SetWrap(bool on) override {
        wrap = on;
        Log([&] { return std::string("SetWrap " + std::to_string(on ? 1 : 0)); });
        return true;
    }
    // Comes from the table and not from SetSize. A name the table does not know gives 0.
    float GetImageWidth() override { return Texture().width; }
    float GetImageHeight() override { return Texture().height; }
    float GetWidth() override { return width; }
    float GetHeight() override { return height; }
    bool SetSize(float w, float h) override {
        width = w;
        height = h;
        Log([&] { return std::string("SetSize " + Trim(w) + "x" + Trim(h)); });
        return true;
    }
    // Looks the name up directly, because Texture answers with defaults for a missing entry and
    // could not tell the difference.
    bool HasContent() override { return table != nullptr && table->count(imageName) != 0; }
    void GetImage(std::shared_ptr<IGfxImage>& out) override { out.reset(); }
    bool Play(bool loop) override {
        playing = true;
        paused = false;
        looping = loop;
        // The time within the frame starts over, but the frame does not. An unlooped image that
        // has finished on its last frame will finish again after one frame's time unless
        // SetCurrentFrame(0) is called.
        clock = 0.0f;
        Log([&] { return std::string("Play " + std::to_string(loop ? 1 : 0)); });
        // An idle image may be left out of its owner's updates, so starting to play has to wake
        // the owner or the animation would stand still.
        if (idleWhenStill)
            if (const std::shared_ptr<CHierarchyObject> held = owner.lock())
                held->WakeUpdate();
        return true;
    }
    // Not while a wrap or an end of the last update is still reported: the next update clears it.
    bool IsUpdateIdle() override { return idleWhenStill && !playing && !wrapped && !finished; }
    bool Stop() override {
        playing = false;
        paused = false;
        Log([&] { return std::string("Stop"); });
        return true;
    }
    bool Pause() override {
        // The image still counts as playing, so IsPlaying stays true and IsUpdateIdle false. Frame
        // and clock are kept, and Resume goes on from the same point.
        paused = true;
        Log([&] { return std::string("Pause"); });
        return true;
    }
    bool Resume() override {
        paused = false;
        return true;
    }
    bool IsPlaying() override { return playing; }
    bool IsPaused() override { return paused; }
    bool IsLooping() override { return looping; }
    bool SetLooping(bool loop) override {
        // Takes effect when the last frame runs out, so it can still turn a running animation into
        // a looped one or let it end.
        looping = loop;
        Log([&] { return std::string("SetLooping " + std::to_string(loop ? 1 : 0)); });
        return true;
    }
    std::uint32_t GetFrameCount() override { return Texture().frames; }
    std::uint32_t GetCurrentFrame() override { return frame; }
    // Past the last frame the image shows its last.
    bool SetCurrentFrame(std::uint32_t value) override {
        const std::uint32_t count = Texture().frames;
        // With 4 frames, asking for 7 shows frame 3, while the log keeps the 7 that was asked for.
        // The test for 0 is needed because count - 1 is unsigned and would wrap to the largest
        // value.
        frame = count == 0 ? 0 : std::min(value, count - 1);
        Log([&] { return std::string("SetCurrentFrame " + std::to_string(value)); });
        return true;
    }
    bool HasWrapped() override { return wrapped; }
    bool HasFinished() override { return finished; }
    // The start time of the frame, without a check against the frame count.
    float GetFrameTime(std::uint32_t index) override { return static_cast<float>(index) * Texture().frameSeconds; }
    std::uint32_t GetFrameAtTime(float seconds) override {
        const float step = Texture().frameSeconds;
        // Drops the fraction: at 0.25 seconds per frame, 0.6 seconds falls in frame 2. The result
        // is not limited to the frame count, and a step of zero gives frame 0 instead of a
        // division by zero.
        return step > 0.0f ? static_cast<std::uint32_t>(seconds / step) : 0;
    }

    // The log since the last call.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    std::string kind;
    const LoggedTextureTable* table = nullptr;
    std::vector<std::string> log;
    // Benchmarks turn logging off so that only the widget's own allocations count.
    bool logging = true;
    // Benchmarks turn this on: idle while it plays nothing, as a real image without an
    // animation is, waking its owner when it starts to play.
    bool idleWhenStill = false;
    bool visible = true;
    bool active = false;
    std::weak_ptr<CHierarchyObject> owner;
    std::uint32_t order = 0;
    std::uint32_t group = 0;
    color tint{1.0f, 1.0f, 1.0f, 1.0f};
    Matrix4 matrix;
    std::string imageName;
    // The clock a movie panel handed over.
    std::shared_ptr<IAVSyncTimer> timeSource;
    std::int32_t blendMode = 1;
    rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    bool wrap = false;
    float width = 0.0f;
    float height = 0.0f;
    bool playing = false;
    bool paused = false;
    bool looping = false;
    bool wrapped = false;
    bool finished = false;
    std::uint32_t frame = 0;
    // Seconds already spent on the current frame. While the image plays it is below one frame's
    // time after each update.
    float clock = 0.0f;

private:
    // A real image reads its loaded texture, not a table by name: the entry found is kept
    // (a map's entries stay put while others are added, and no test drops one) until the next
    // SetImage; a missing one is looked for again each time.
    SLoggedTexture Texture() const {
        // The default entry stands for a missing table or an unknown name: no size, a single frame
        // and 0.1 seconds per frame.
        if (table == nullptr)
            return SLoggedTexture{};
        // The table pointer is public and can be exchanged by a test, so an entry counts as found
        // only for the table it came from.
        if (foundTexture_ == nullptr || foundIn_ != table) {
            const auto found = table->find(imageName);
            if (found == table->end())
                return SLoggedTexture{};
            foundTexture_ = &found->second;
            foundIn_ = table;
        }
        // Returned by value, but read from the live entry, so a test that edits the table sees the
        // change at the next question.
        return *foundTexture_;
    }
    // Mutable because Texture is const and fills these on first use.
    mutable const SLoggedTexture* foundTexture_ = nullptr;
    mutable const LoggedTextureTable* foundIn_ = nullptr;
    // Takes a function that makes the line rather than the line itself, so no string is built, and
    // nothing allocated, while logging is off.
    template <class MakeLine> void Log(MakeLine&& make) {
        if (logging)
            log.push_back(make());
    }
    // Shortens the six decimals of std::to_string: 100 goes from "100.000000" to "100", and 0.5
    // becomes "0.5". The loop stops at the point, so the zeros of 100 itself are kept. Differences
    // below a millionth do not show in the log.
    static std::string Trim(float value) {
        std::string text = std::to_string(value);
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    }
};

// Makes logging images and wide images over its texture table; draw-order numbers count up.
class LoggingImageRenderer final : public StubGfxRenderer {
public:
    std::shared_ptr<IGfxImage2D> CreateImage2D() override { return Make("image"); }
    std::shared_ptr<IGfxWideImage2D> CreateWideImage2D() override { return Make("wide image"); }
    std::int32_t NextId() override { return nextId++; }

    std::shared_ptr<LoggingImage> Make(const char* kind) {
        // The image keeps the address of this renderer's table, so entries added later are found
        // too, and the renderer must outlive the use of its images.
        auto image = std::make_shared<LoggingImage>(kind, &textures);
        // Both switches are copied at creation. Set them on the renderer before the widget makes
        // its images, or change them on each image afterwards.
        image->logging = logging;
        image->idleWhenStill = idleWhenStill;
        made.push_back(image);
        return image;
    }

    LoggedTextureTable textures;
    bool logging = true;
    bool idleWhenStill = false;
    // Weak, so an image dies with its widget; a test must lock an entry and check it before
    // reading the log.
    std::vector<std::weak_ptr<LoggingImage>> made;
    std::int32_t nextId = 1;
};

// The logging image behind a graphics object a widget holds.
inline LoggingImage* Logged(const std::shared_ptr<IGfxObject>& object) {
    // Null when the widget holds nothing or a drawable of another class.
    return dynamic_cast<LoggingImage*>(object.get());
}

// Ties the current renderer to a scope. The destructor sets none rather than the former one, so
// installations should not be nested: the end of an inner one leaves the outer without a renderer.
class RendererInstallation {
public:
    explicit RendererInstallation(std::shared_ptr<IGfxRenderer> renderer) { SetGfxRenderer(renderer); }
    ~RendererInstallation() { SetGfxRenderer(nullptr); }
    // A copy's destructor would take the renderer away while the first installation is still in
    // use. With these declared there is no move either, so a fixture that installs later holds it
    // through a unique_ptr.
    RendererInstallation(const RendererInstallation&) = delete;
    RendererInstallation& operator=(const RendererInstallation&) = delete;
};

} // namespace Velto::Test
