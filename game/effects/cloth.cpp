/*
 * Waves a textured mesh by moving its points along sine curves. Both widgets work in the same two
 * stages: Rebuild lays out the points at rest and hands them to a CVertexImage, and Update calls
 * Animate, which sends it displaced positions in the same point order. CSimpleCloth uses a regular
 * grid whose outline stays put, while CCloth2D uses point records that are either generated from
 * its cloth type or parsed from text. CreateMesh has to run before Rebuild has any effect, and a
 * failed build releases the mesh, after which Rebuild and Animate do nothing until CreateMesh runs
 * again.
 */
#include "game/effects/cloth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "core/platform_helpers.h"
#include "game/effects/vertex_image.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CSimpleCloth, CWidget, "CSimpleCloth", 0);
VELTO_RTTI_CLASS(CCloth2D, CWidget, "CCloth2D", 0);

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;
constexpr const char* kBlendDescription = "The texture will blend with the background using the selected method.";
// Column names only: each token reads as 0, so the parser drops the line and this default adds no
// points.
constexpr const char* kDefaultPoints = "pos_x, pos_y;\tx_amp; x_speed; x_shift;\ty_amp; y_speed; y_shift";
// The backslash and n are two literal characters here, which ParsePointsDescription turns into a
// line break. The first line holds names and is dropped; the other two give the records 0, 0, 20,
// 1.5, 0, 0, 0, 0 and 1, 0, -20, 1, 60, 0, 0, 0.
constexpr const char* kDefaultRelativePoints =
    "relpos_x, relpos_y;   x_amp; x_speed; x_shift;   y_amp; y_speed; y_shift\\n0,0; \t20; 1.5; 0; \t0; 0; "
    "0\\n1,0; \t-20; 1; 60; \t0; 0; 0";

// Names come from projects and saved games: nothing outside the game's own files.
std::string SafeTextureName(const std::string& name) { return IsSafeRelativePath(name) ? name : std::string(); }

std::shared_ptr<CClassField> TextureField(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t offset) {
    return SetFieldSecondText(
        ApplyFieldFlags(SetFieldDescription(classInfo->AddField(CreateStringField("", "Texture Name", offset)), ""),
                        kFieldFlagFileName),
        kImageFileFilter);
}

std::shared_ptr<CClassField> BlendField(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t offset) {
    return ApplyFieldFlags(
        SetFieldDescription(classInfo->AddField(CreateUIntField("", "Alpha Blend Mode", offset)), kBlendDescription),
        kFieldFlag40);
}

bool IsSizeField(const std::string& name) { return name == "Width" || name == "Height"; }

// The extra amplitude |I| grows toward the far end for a positive I, toward the near one for
// a negative I.
float Ramp(float increment, float s, float length) {
    // With a length of 100 and s at 25, an increment of 10 gives 2.5 and one of -10 gives 7.5. The
    // length must not be zero; Rebuild turns away empty sizes before it builds the records.
    return increment >= 0.0f ? increment * s / length : -increment * (length - s) / length;
}

void Setup(IGfxAnimatedCustom2D& shape, const std::string& texture, std::uint32_t blend, bool visible) {
    shape.SetImage(SafeTextureName(texture));
    shape.SetBlendMode(static_cast<std::int32_t>(blend));
    shape.SetVisible(visible);
}

} // namespace

// ---- CSimpleCloth ----

bool CSimpleCloth::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSimpleCloth;
    bool ok = true;
    // AddField is evaluated before ok, so one failed field does not keep the later ones from being
    // registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    ok = BlendField(classInfo, VELTO_FIELD_OFFSET(C, alphaBlendMode_)) != nullptr && ok;
    ok = TextureField(classInfo, VELTO_FIELD_OFFSET(C, textureName_)) != nullptr && ok;
    add(CreateUIntField("", "Columns Count", VELTO_FIELD_OFFSET(C, columns_)));
    add(CreateUIntField("", "Rows Count", VELTO_FIELD_OFFSET(C, rows_)));
    add(CreateFloatField("", "Column Amplitude", VELTO_FIELD_OFFSET(C, columnAmplitude_)));
    add(CreateFloatField("", "Column Speed", VELTO_FIELD_OFFSET(C, columnSpeed_)));
    add(CreateFloatField("", "Column Phase shift", VELTO_FIELD_OFFSET(C, columnPhaseShift_)));
    add(CreateFloatField("", "Column Start Phase", VELTO_FIELD_OFFSET(C, columnStartPhase_)));
    add(CreateFloatField("", "Row Amplitude", VELTO_FIELD_OFFSET(C, rowAmplitude_)));
    add(CreateFloatField("", "Row Speed", VELTO_FIELD_OFFSET(C, rowSpeed_)));
    add(CreateFloatField("", "Row Phase shift", VELTO_FIELD_OFFSET(C, rowPhaseShift_)));
    add(CreateFloatField("", "Row Start Phase", VELTO_FIELD_OFFSET(C, rowStartPhase_)));
    return ok;
}

CSimpleCloth::CSimpleCloth() = default;

CSimpleCloth::~CSimpleCloth() = default;

// Clamped on every read because loading can leave any value in the field. Rebuild and Animate both
// go through here, so they agree on the grid's dimensions.
std::uint32_t CSimpleCloth::Columns() const { return std::clamp(columns_, kMinCells, kMaxCells); }

std::uint32_t CSimpleCloth::Rows() const { return std::clamp(rows_, kMinCells, kMaxCells); }

// Releasing first lets this be called again without leaving the old shape behind. If no shape can
// be made, vertexImage_ stays empty and Rebuild returns at once.
void CSimpleCloth::CreateMesh() {
    ReleaseMesh();
    shape_ = std::dynamic_pointer_cast<IGfxAnimatedCustom2D>(CreateAnimatedCustom2D());
    if (shape_)
        vertexImage_ = std::make_shared<CVertexImage>(shape_);
    Rebuild();
}

void CSimpleCloth::ReleaseMesh() {
    vertexImage_.reset();
    if (shape_) {
        RemoveGfxObject(shape_);
        shape_.reset();
    }
}

// Needed after a change of size, cell count, texture or blend mode. Amplitudes, speeds and phases
// need no rebuild, since Animate reads them from the fields each time.
void CSimpleCloth::Rebuild() {
    if (!vertexImage_)
        return;
    const float w = GetWidth();
    const float h = GetHeight();
    // Nothing to divide into: the mesh stays as it was.
    if (!(w > 0.0f) || !(h > 0.0f))
        return;
    if (shape_)
        Setup(*shape_, textureName_, alphaBlendMode_, IsVisible());
    const std::uint32_t columns = Columns();
    const std::uint32_t rows = Rows();
    const float cw = w / static_cast<float>(columns);
    const float rh = h / static_cast<float>(rows);
    grid_.clear();
    for (std::uint32_t i = 0; i <= rows; ++i) {
        for (std::uint32_t c = 0; c <= columns; ++c) {
            // The points go row by row, and Animate relies on that order to get row and column
            // back from an index. The last column and row take w and h themselves, so rounding in
            // the multiplication cannot leave the far edges short.
            grid_.push_back(
                {c == columns ? w : static_cast<float>(c) * cw, i == rows ? h : static_cast<float>(i) * rh});
        }
    }
    positions_.assign(grid_.begin(), grid_.end());
    if (shape_ && !grid_.empty()) {
        vertexImage_->SetPoints(grid_, w, h);
        // Texture coordinates and the mesh are written only for points that pass validation;
        // otherwise control falls through to ReleaseMesh.
        if (vertexImage_->Validate()) {
            vertexImage_->ComputeUVs(w, h);
            vertexImage_->WriteMesh(true);
            return;
        }
    }
    ReleaseMesh();
}

void CSimpleCloth::Animate(float t) {
    if (!vertexImage_)
        return;
    const std::uint32_t columns = Columns();
    const std::uint32_t rows = Rows();
    const float cellWidth = GetWidth() / static_cast<float>(columns);
    const float cellHeight = GetHeight() / static_cast<float>(rows);
    // Each pose starts from the grid at rest, so offsets never add up from frame to frame and the
    // pose depends on t alone.
    positions_.assign(grid_.begin(), grid_.end());
    for (std::size_t n = 0; n < positions_.size(); ++n) {
        // With 3 columns a row has 4 points, so point 5 is column 1 of row 1.
        const auto c = static_cast<std::uint32_t>(n % (columns + 1));
        const auto r = static_cast<std::uint32_t>(n / (columns + 1));
        // Points on the left and right edges get no x offset and those on the top and bottom no y
        // offset. Edge points can only slide along their own edge, so the cloth keeps its
        // rectangular outline. The amplitude is a fraction of a cell: at width 200 with 4 columns,
        // 0.2 moves a point by up to 10. The phase shift is in degrees per column, so 90 puts
        // column 2 half a turn ahead, whereas the start phase is added in radians.
        if (c > 0 && c < columns)
            positions_[n].x += std::sin(columnSpeed_ * t + columnStartPhase_ +
                                        columnPhaseShift_ * static_cast<float>(c) * kRadiansPerDegree) *
                               columnAmplitude_ * cellWidth;
        if (r > 0 && r < rows)
            positions_[n].y += std::sin(rowSpeed_ * t + rowStartPhase_ +
                                        rowPhaseShift_ * static_cast<float>(r) * kRadiansPerDegree) *
                               rowAmplitude_ * cellHeight;
    }
    vertexImage_->ApplyPositions(positions_);
}

void CSimpleCloth::Update(float seconds) {
    CWidget::Update(seconds);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode())
        return;
    // The hierarchy's clock drives the motion, so cloths with equal settings move in step, and one
    // that was hidden comes back in the pose for the current time.
    const float t = hierarchy->GetTotalTime();
    if (shape_ && !shape_->IsPlaying())
        shape_->Play(true);
    if (IsVisible())
        Animate(t);
}

void CSimpleCloth::Render() {
    // Visibility and absolute colour are passed on at each Render, so changes made to them need no
    // rebuild.
    if (vertexImage_ && vertexImage_->GetShape()) {
        vertexImage_->GetShape()->SetVisible(IsVisible());
        vertexImage_->GetShape()->SetColor(GetColorAbsolute());
    }
    CWidget::Render();
}

void CSimpleCloth::Destroy() {
    ReleaseMesh();
    CWidget::Destroy();
}

void CSimpleCloth::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // During loading the mesh is left to OnLoaded, when the stored size and settings are in place.
    if (!createdWhileLoading)
        CreateMesh();
}

void CSimpleCloth::OnLoaded() {
    CWidget::OnLoaded();
    CreateMesh();
}

void CSimpleCloth::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Columns Count" || name == "Rows Count") {
        // Writes the clamped counts back, so the fields show the values the grid is built with.
        columns_ = Columns();
        rows_ = Rows();
        Rebuild();
    } else if (name == "Texture Name" || name == "Alpha Blend Mode" || IsSizeField(name)) {
        Rebuild();
    }
}

// ---- CCloth2D ----

bool CCloth2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCloth2D;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    ok = BlendField(classInfo, VELTO_FIELD_OFFSET(C, alphaBlendMode_)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("|Graphics");
    ok = TextureField(classInfo, VELTO_FIELD_OFFSET(C, textureName_)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = ApplyFieldFlags(SetFieldDescription(classInfo->AddField(CreateIntField("", "Cloth type",
                                                                                VELTO_FIELD_OFFSET(C, clothType_))),
                                             "Select the type of the animation effect."),
                         kFieldFlag40) != nullptr &&
         ok;
    add(CreateStringField("", "Points Description", VELTO_FIELD_OFFSET(C, pointsDescription_)));
    add(CreateStringField("", "Points DescriptionRelative", VELTO_FIELD_OFFSET(C, pointsDescriptionRelative_)));
    add(CreateFloatField("", "Time multiplier", VELTO_FIELD_OFFSET(C, timeMultiplier_)));
    add(CreateFloatField("", "X const amplitude", VELTO_FIELD_OFFSET(C, xConstAmplitude_)));
    add(CreateFloatField("", "X incremental amplitude", VELTO_FIELD_OFFSET(C, xIncrementalAmplitude_)));
    add(CreateFloatField("", "X speed", VELTO_FIELD_OFFSET(C, xSpeed_)));
    add(CreateUIntField("", "X density", VELTO_FIELD_OFFSET(C, xDensity_)));
    add(CreateFloatField("", "Y const amplitude", VELTO_FIELD_OFFSET(C, yConstAmplitude_)));
    add(CreateFloatField("", "Y incremental amplitude", VELTO_FIELD_OFFSET(C, yIncrementalAmplitude_)));
    add(CreateFloatField("", "Y speed", VELTO_FIELD_OFFSET(C, ySpeed_)));
    add(CreateUIntField("", "Y density", VELTO_FIELD_OFFSET(C, yDensity_)));
    add(CreateFloatField("", "X global phase shift", VELTO_FIELD_OFFSET(C, xGlobalPhaseShift_)));
    add(CreateFloatField("", "Y global phase shift", VELTO_FIELD_OFFSET(C, yGlobalPhaseShift_)));
    return ok;
}

CCloth2D::CCloth2D() : pointsDescription_(kDefaultPoints), pointsDescriptionRelative_(kDefaultRelativePoints) {}

CCloth2D::~CCloth2D() = default;

// Reads the number at the start of a token and ignores what follows it; a token with no digits, or
// a value that does not fit a float, gives 0. So " -1.5abc" is -1.5, ".5" is 0.5 and "x_amp" is 0.
// Spaces and the sign are taken by hand because from_chars skips no white space and accepts no
// plus, and checking for digits first keeps words such as "inf" from being read as numbers.
float ReadClothNumber(const std::string& token) {
    std::size_t at = 0;
    while (at < token.size() && std::isspace(static_cast<unsigned char>(token[at])))
        ++at;
    bool negative = false;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
        negative = token[at] == '-';
        ++at;
    }
    const std::size_t start = at;
    const auto digits = [&] {
        std::size_t count = 0;
        while (at < token.size() && token[at] >= '0' && token[at] <= '9') {
            ++at;
            ++count;
        }
        return count;
    };
    std::size_t mantissa = digits();
    if (at < token.size() && token[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0)
        return 0.0f;
    // Marks the end of the mantissa; it moves on only if the exponent has digits. "2e3" is read
    // whole as 2000, while "2e" stops before the e and gives 2.
    std::size_t end = at;
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-'))
            ++at;
        if (digits() > 0)
            end = at;
    }
    float value = 0.0f;
    const auto [stop, error] =
        std::from_chars(token.data() + start, token.data() + end, value, std::chars_format::general);
    if (error != std::errc() || stop != token.data() + end || !std::isfinite(value))
        return 0.0f;
    return negative ? -value : value;
}

// Appends to records_ without clearing it, so that several texts can be gathered into one set.
// Each line becomes one record: the position, then amplitude, speed and shift for x and the same
// for y. Further values lengthen the record and are read by Animate as additional wave groups.
void CCloth2D::ParsePointsDescription(const std::string& text) {
    std::string lines;
    lines.reserve(text.size() + 8);
    for (std::size_t k = 0; k < text.size(); ++k) {
        // A line break typed as backslash and n counts the same as a real one.
        if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == 'n') {
            lines += " \n";
            ++k;
        } else {
            lines += text[k];
        }
    }
    std::size_t lineStart = 0;
    while (lineStart <= lines.size()) {
        std::size_t lineEnd = lines.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = lines.size();
        // Values a line leaves out keep these defaults, so "10,20" becomes a point at 10, 20 with
        // amplitude 1, speed 1 and shift 0 on both axes.
        SPointRecord record{0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f};
        bool any = false;
        std::size_t index = 0;
        std::size_t at = lineStart;
        while (at < lineEnd) {
            const std::size_t cut = lines.find_first_of(";,", at);
            const std::size_t tokenEnd = cut == std::string::npos || cut > lineEnd ? lineEnd : cut;
            // Two separators in a row take up no place, so "1,,2" fills places 0 and 1. With a
            // space between them there is a token, which reads as 0 and does take a place.
            if (tokenEnd > at) {
                const float value = ReadClothNumber(lines.substr(at, tokenEnd - at));
                if (index >= record.size())
                    record.resize(index + 1, 0.0f);
                record[index] = value;
                any = any || value != 0.0f;
                ++index;
            }
            at = tokenEnd + 1;
        }
        // Drops blank lines and lines of names, and with them any line whose written values are
        // all 0, even though the defaults in its record are not.
        if (any)
            records_.push_back(std::move(record));
        lineStart = lineEnd + 1;
    }
}

// Refills records_ for the current size and cloth type. Called from Rebuild, which has checked
// that width and height are positive. A type other than 0 to 3 leaves the set empty.
void CCloth2D::BuildPointRecords() {
    records_.clear();
    const float w = GetWidth();
    const float h = GetHeight();
    // As drawn: the densities stay within 2..20 whatever was stored.
    const std::uint32_t nx = std::clamp(xDensity_, kMinDensity, kMaxDensity);
    const std::uint32_t ny = std::clamp(yDensity_, kMinDensity, kMaxDensity);
    // The phases spread one full turn over the n points, so the first and last move together: with
    // 5 points, point 1 is a quarter turn ahead. The divisor n - 1 is never 0 because the
    // densities are at least 2.
    const auto xWave = [&](float x, std::uint32_t i, std::uint32_t n) {
        return std::array<float, 3>{xConstAmplitude_ + Ramp(xIncrementalAmplitude_, x, w), xSpeed_,
                                    kFullTurn * static_cast<float>(i) / static_cast<float>(n - 1)};
    };
    const auto yWave = [&](float y, std::uint32_t i, std::uint32_t n) {
        return std::array<float, 3>{yConstAmplitude_ + Ramp(yIncrementalAmplitude_, y, h), ySpeed_,
                                    kFullTurn * static_cast<float>(i) / static_cast<float>(n - 1)};
    };
    switch (clothType_) {
    case 0: {
        ParsePointsDescription(pointsDescriptionRelative_);
        // Scaling has to come before the second parse, as records_ then holds only the relative
        // points; 0.5 at width 200 becomes 100. The absolute points added afterwards must stay
        // unscaled.
        for (SPointRecord& record : records_) {
            record[0] *= w;
            record[1] *= h;
        }
        ParsePointsDescription(pointsDescription_);
        break;
    }
    // Pairs of points on the top and bottom edges that wave in y. Both points of a pair share one
    // wave, so the strip keeps its height as it ripples. At width 300 with density 4 the pairs
    // stand at x 0, 100, 200 and 300.
    case 1:
        for (std::uint32_t i = 0; i < nx; ++i) {
            const float x = w * static_cast<float>(i) / static_cast<float>(nx - 1);
            const auto wave = xWave(x, i, nx);
            const SPointRecord top{x, 0.0f, 0.0f, 0.0f, 0.0f, wave[0], wave[1], wave[2]};
            records_.push_back(top);
            records_.push_back(top);
            records_.back()[1] = h;
        }
        break;
    // The same strip turned on its side: pairs on the left and right edges that wave in x, with
    // the phase running down the height.
    case 2:
        for (std::uint32_t i = 0; i < ny; ++i) {
            const float y = h * static_cast<float>(i) / static_cast<float>(ny - 1);
            const auto wave = yWave(y, i, ny);
            const SPointRecord left{0.0f, y, wave[0], wave[1], wave[2], 0.0f, 0.0f, 0.0f};
            records_.push_back(left);
            records_.push_back(left);
            records_.back()[0] = w;
        }
        break;
    // A full grid of nx by ny points that combines both: the x wave depends on the row and the y
    // wave on the column. Densities of 20 make 400 records.
    case 3:
        for (std::uint32_t i = 0; i < ny; ++i) {
            const float y = h * static_cast<float>(i) / static_cast<float>(ny - 1);
            const auto across = yWave(y, i, ny);
            for (std::uint32_t j = 0; j < nx; ++j) {
                const float x = w * static_cast<float>(j) / static_cast<float>(nx - 1);
                const auto down = xWave(x, j, nx);
                records_.push_back({x, y, across[0], across[1], across[2], down[0], down[1], down[2]});
            }
        }
        break;
    default:
        break;
    }
}

void CCloth2D::CreateMesh() {
    ReleaseMesh();
    shape_ = std::dynamic_pointer_cast<IGfxAnimatedCustom2D>(CreateAnimatedCustom2D());
    if (shape_)
        vertexImage_ = std::make_shared<CVertexImage>(shape_);
    Rebuild();
}

void CCloth2D::ReleaseMesh() {
    vertexImage_.reset();
    if (shape_) {
        RemoveGfxObject(shape_);
        shape_.reset();
    }
}

void CCloth2D::Rebuild() {
    const float w = GetWidth();
    const float h = GetHeight();
    if (!vertexImage_ || !(w > 0.0f) || !(h > 0.0f))
        return;
    if (shape_)
        Setup(*shape_, textureName_, alphaBlendMode_, IsVisible());
    BuildPointRecords();
    built_.clear();
    for (SPointRecord& record : records_) {
        // The clamped position is stored back in the record as well, so Animate starts from the
        // same point the mesh was built with. A typed x of 250 on a cloth 200 wide becomes 200.
        record[0] = std::clamp(record[0], 0.0f, w);
        record[1] = std::clamp(record[1], 0.0f, h);
        built_.push_back({record[0], record[1]});
    }
    // Only capacity is set aside. The last frame's positions stay in place, and incremental mode
    // goes on from them.
    positions_.reserve(records_.size());
    if (!vertexImage_->Build(built_, w, h))
        ReleaseMesh();
}

// Works in two ways. Normally each point starts at its record's position and gets the full offset
// for time t. In incremental mode it keeps its last position and gets only the change since t0:
// with amplitude 10 and a sine going from 0.2 to 0.5, it moves by 3. New waves can then take over
// without the points jumping to new rest positions.
void CCloth2D::Animate(float t, float t0) {
    if (!vertexImage_)
        return;
    positions_.resize(records_.size());
    SWave wave{};
    for (std::size_t k = 0; k < records_.size(); ++k) {
        const SPointRecord& record = records_[k];
        vec2& at = positions_[k];
        if (!incremental_)
            at = {record[0], record[1]};
        // A record may carry several wave groups, whose offsets add up; GetPointWave ends the loop
        // by returning false.
        for (std::size_t group = 0; GetPointWave(record, group, wave); ++group) {
            const float xNow = std::sin(wave.xSpeed * t + wave.xShift + xGlobalPhaseShift_);
            const float yNow = std::sin(wave.ySpeed * t + wave.yShift + yGlobalPhaseShift_);
            if (incremental_) {
                at.x += wave.xAmplitude * (xNow - std::sin(wave.xSpeed * t0 + wave.xShift + xGlobalPhaseShift_));
                at.y += wave.yAmplitude * (yNow - std::sin(wave.ySpeed * t0 + wave.yShift + yGlobalPhaseShift_));
            } else {
                at.x += wave.xAmplitude * xNow;
                at.y += wave.yAmplitude * yNow;
            }
        }
    }
    vertexImage_->ApplyPositions(positions_);
}

// Swaps the relative points while the cloth is moving. Incremental mode then stays on until
// OnEnter. The text has an effect only with cloth type 0, the one type that parses it.
void CCloth2D::SetRelativePointsDescription(const std::string& text) {
    pointsDescriptionRelative_ = text;
    Rebuild();
    incremental_ = true;
}

void CCloth2D::Update(float seconds) {
    CWidget::Update(seconds);
    const float step = seconds * timeMultiplier_;
    // The cloth keeps its own clock, scaled by the multiplier. It runs on while the cloth is
    // hidden or in the editor, where the points are not moved.
    clothTime_ += step;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode())
        return;
    if (shape_ && !shape_->IsPlaying())
        shape_->Play(true);
    // The second time is where the clock stood before this step, so in incremental mode each
    // change begins where the previous one ended.
    if (IsVisible())
        Animate(clothTime_, clothTime_ - step);
}

void CCloth2D::Render() {
    if (vertexImage_ && vertexImage_->GetShape()) {
        vertexImage_->GetShape()->SetVisible(IsVisible());
        vertexImage_->GetShape()->SetColor(GetColorAbsolute());
    }
    CWidget::Render();
}

void CCloth2D::OnEnter() {
    CWidget::OnEnter();
    // Back to absolute positions, so the next Animate places the points afresh from their records.
    incremental_ = false;
}

void CCloth2D::Destroy() {
    ReleaseMesh();
    CWidget::Destroy();
}

void CCloth2D::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        CreateMesh();
}

void CCloth2D::OnLoaded() {
    CWidget::OnLoaded();
    CreateMesh();
}

void CCloth2D::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "X density" || name == "Y density") {
        // Both densities are clamped and stored whichever one changed, so the fields match what
        // BuildPointRecords uses.
        xDensity_ = std::clamp(xDensity_, kMinDensity, kMaxDensity);
        yDensity_ = std::clamp(yDensity_, kMinDensity, kMaxDensity);
        Rebuild();
    } else if (name == "Texture Name" || name == "Points Description" || name == "Points DescriptionRelative" ||
               name == "Alpha Blend Mode" || name == "Cloth type" || IsSizeField(name)) {
        Rebuild();
    }
}

} // namespace Velto
