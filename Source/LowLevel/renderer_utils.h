#pragma once
// Small helpers of the renderer layer that the graphics layer calls, and the
// matrix builders the back ends and the frame pass share.
#include <string>

#include "Source/LowLevel/renderer_types.h"
#include "core/math_types.h"
#include "core/value_text.h"

namespace Velto {

// Adds 0.5 and truncates toward zero.
unsigned RoundToUInt(float value);
// Whole part when the fraction lies strictly between 0.4 and 0.6, else rounded half up
// toward zero: 2.45 gives 2, 2.7 gives 3, -2.7 gives -2.
int RoundSnap(float value);
std::string ToLowerCopy(const std::string& text);

// Left-handed perspective; angle in radians. False (matrix untouched) when
// sin(angle / 2) is nearly 0 or far equals near.
bool BuildPerspectiveMatrix(Matrix4x4& matrix, float angle, float aspect, float nearPlane, float farPlane);
// Left-handed look-at.
void BuildLookAtMatrix(Matrix4x4& matrix, const vec3& eye, const vec3& target, const vec3& up);
// Maps pixel (0, 0) to the top left; false (matrix untouched) for a width or height of 0 or less.
bool BuildOrthoMatrix(Matrix4x4& matrix, float width, float height, float nearPlane, float farPlane);

} // namespace Velto
