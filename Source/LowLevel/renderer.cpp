/*
 * Saves the states that drawing one object may change and puts them back, one interface call per
 * state. Both methods go through the virtual getters and setters, so they serve a renderer that
 * does not override them. The saved struct links the two: cull mode and depth writes, for example,
 * are not in it and stay as the object left them.
 */
#include "Source/LowLevel/renderer.h"

namespace Velto {

SObjectDrawStates IRenderer::GetObjectDrawStates(bool extended) {
    SObjectDrawStates saved;
    saved.zBuffer = IsZBufferEnabled();
    saved.alphaTest = IsAlphaTestEnabled();
    saved.alphaFunc = GetAlphaCmpFunc();
    saved.alphaRef = GetAlphaRefVal();
    saved.srcBlend = GetSrcBlend();
    saved.dstBlend = GetDstBlend();
    saved.blendOp = GetBlendOp();
    // The digit in colorArg0 and colorArg1 is the stage, both at argument index 0; alphaArg1First
    // and alphaArg1Second are indexes 0 and 1 of stage 1.
    saved.colorArg0 = GetColorArg(0, 0);
    saved.colorArg1 = GetColorArg(1, 0);
    saved.alphaArg1First = GetAlphaArg(1, 0);
    saved.alphaArg1Second = GetAlphaArg(1, 1);
    saved.colorOp1 = GetColorOp(1);
    saved.alphaOp1 = GetAlphaOp(1);
    saved.constColor0 = GetStageConstColor(0);
    saved.extended = extended;
    if (extended) {
        saved.alphaArg0 = GetAlphaArg(0, 0);
        saved.colorOp0 = GetColorOp(0);
        saved.alphaOp0 = GetAlphaOp(0);
        saved.wrapU0 = GetTextureWrapU(0);
        saved.wrapV0 = GetTextureWrapV(0);
        saved.wrapU1 = GetTextureWrapU(1);
        saved.wrapV1 = GetTextureWrapV(1);
    }
    return saved;
}

void IRenderer::RestoreObjectDrawStates(const SObjectDrawStates& saved) {
    EnableZBuffer(saved.zBuffer);
    EnableAlphaTest(saved.alphaTest);
    SetAlphaCmpFunc(saved.alphaFunc);
    SetAlphaRefVal(saved.alphaRef);
    SetSrcBlend(saved.srcBlend);
    SetDstBlend(saved.dstBlend);
    SetBlendOp(saved.blendOp);
    SetColorArg(0, 0, saved.colorArg0);
    SetColorArg(1, 0, saved.colorArg1);
    SetAlphaArg(1, 0, saved.alphaArg1First);
    SetAlphaArg(1, 1, saved.alphaArg1Second);
    SetColorOp(1, saved.colorOp1);
    SetAlphaOp(1, saved.alphaOp1);
    SetStageConstColor(0, saved.constColor0);
    // The flag travels with the values, so a short save does not write back fields it left unread.
    if (saved.extended) {
        SetAlphaArg(0, 0, saved.alphaArg0);
        SetColorOp(0, saved.colorOp0);
        SetAlphaOp(0, saved.alphaOp0);
        SetTextureWrapU(0, saved.wrapU0);
        SetTextureWrapV(0, saved.wrapV0);
        SetTextureWrapU(1, saved.wrapU1);
        SetTextureWrapV(1, saved.wrapV1);
    }
    // Stage 1 goes off whatever it was before; its earlier switch and texture are not saved.
    EnableStage(1, false);
    SetTexture(1, nullptr);
}

} // namespace Velto
