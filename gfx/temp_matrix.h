#pragma once
// Scratch 4 x 4 matrices for transforms that live only for a moment: a ring of
// eight shared by the whole engine, handed out in turn. A caller writes the
// matrix it gets and uses it before eight more have been taken anywhere.
namespace Velto {

// Sixteen floats, element (row i, column j) at 4i + j. All eight start as the
// identity; the first call answers the second of the ring.
float* GetTempMatrix();

} // namespace Velto
