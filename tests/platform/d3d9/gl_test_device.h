// What the OpenGL device's tests share: their vertex, a windowed device's parameters,
// a pixel projection and the back buffer read back to memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace Velto {

struct SVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Pixels of the viewport, y down, with D3D9's pixel centres at integer corners.
inline D3DMATRIX PixelProjection(UINT width, UINT height) {
    D3DMATRIX projection{};
    projection.m[0][0] = 2.0f / static_cast<float>(width);
    projection.m[1][1] = -2.0f / static_cast<float>(height);
    projection.m[2][2] = 1.0f;
    projection.m[3][0] = -1.0f - 1.0f / static_cast<float>(width);
    projection.m[3][1] = 1.0f + 1.0f / static_cast<float>(height);
    projection.m[3][3] = 1.0f;
    return projection;
}

// One discarding back buffer of the window's size, presented at once.
inline D3DPRESENT_PARAMETERS WindowedParameters(HWND window, UINT width, UINT height) {
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return parameters;
}

// B, G, R, X bytes of a render target, top row first.
inline std::vector<std::uint8_t> ReadSurfaceBytes(IDirect3DDevice9* device, IDirect3DSurface9* target, UINT width,
                                                  UINT height) {
    IDirect3DSurface9* memory = nullptr;
    device->CreateOffscreenPlainSurface(width, height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &memory, nullptr);
    EXPECT_EQ(device->GetRenderTargetData(target, memory), D3D_OK);
    D3DLOCKED_RECT locked{};
    memory->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (UINT row = 0; row < height; ++row)
        std::memcpy(&pixels[static_cast<std::size_t>(row) * width * 4],
                    static_cast<const std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(row) * locked.Pitch,
                    static_cast<std::size_t>(width) * 4);
    memory->UnlockRect();
    memory->Release();
    return pixels;
}

// B, G, R, X bytes of the back buffer, top row first.
inline std::vector<std::uint8_t> ReadBackBufferBytes(IDirect3DDevice9* device, UINT width, UINT height) {
    IDirect3DSwapChain9* swapChain = nullptr;
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetSwapChain(0, &swapChain);
    swapChain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    swapChain->Release();
    std::vector<std::uint8_t> pixels = ReadSurfaceBytes(device, backBuffer, width, height);
    backBuffer->Release();
    return pixels;
}

} // namespace Velto
