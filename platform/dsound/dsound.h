#pragma once
// The part of the DirectSound interface the engine calls, with its documented
// values, backed by our own mixer (sound_mixer.cpp) feeding one output:
// SDL2 audio, a null output whose cursors follow the wall clock, or a manual
// clock that tests advance by hand.
#include "platform/com/com.h"
#include "platform/win32/win32.h"

#include <cstdint>

namespace Velto {

using ULONG = std::uint32_t;

constexpr WORD WAVE_FORMAT_PCM = 1;

// In memory only; the on-disk "fmt " chunk is read field by field.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000Au);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001u;
constexpr DWORD DSBCAPS_STATIC = 0x00000002u;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020u;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040u;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080u;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000u;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001u;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001u;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004u;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001u;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002u;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFFu;

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

// A secondary buffer. Only 8-bit unsigned and 16-bit signed PCM, one or two
// channels, is accepted, as plain DirectSound does.
class IDirectSoundBuffer {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // Cursors are byte offsets, block-aligned. The play cursor is the next byte the mixer reads.
    virtual HRESULT GetCurrentPosition(DWORD* outPlayCursor, DWORD* outWriteCursor) = 0;
    virtual HRESULT GetStatus(DWORD* outStatus) = 0;
    virtual HRESULT GetVolume(LONG* outVolume) = 0;
    virtual HRESULT GetPan(LONG* outPan) = 0;
    virtual HRESULT GetFrequency(DWORD* outFrequency) = 0;
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** outPointer1, DWORD* outBytes1, void** outPointer2,
                         DWORD* outBytes2, DWORD flags) = 0;
    virtual HRESULT Unlock(void* pointer1, DWORD bytes1, void* pointer2, DWORD bytes2) = 0;
    // Starts at the current cursor; on a playing buffer it only changes the looping flag.
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    // Keeps the cursor.
    virtual HRESULT Stop() = 0;
    // Rounded down to the block align.
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    // Hundredths of a decibel, DSBVOLUME_MIN..DSBVOLUME_MAX.
    virtual HRESULT SetVolume(LONG volume) = 0;
    // Positive attenuates the left channel by that many hundredths of a decibel, negative the right.
    virtual HRESULT SetPan(LONG pan) = 0;
    // Frames per second the buffer is read at; DSBFREQUENCY_ORIGINAL restores the format's rate.
    virtual HRESULT SetFrequency(DWORD frequency) = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};

enum class SoundOutputKind : int { Device = 0, Null = 1, ManualClock = 2 };

class IDirectSound {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** outBuffer,
                                      void* outer) = 0;
    // The duplicate shares the audio memory and starts stopped at cursor 0 with the original's
    // volume, pan and frequency.
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** outDuplicate) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;

    // Ours: what the device plays into. The mix is always stereo 16-bit.
    virtual SoundOutputKind GetOutputKind() = 0;
    virtual DWORD GetOutputRate() = 0;
    // Ours, manual-clock output only: mixes frames now, advancing every playing
    // buffer; writes interleaved stereo into outMix when it is not null.
    virtual bool AdvanceClock(DWORD frames, std::int16_t* outMix) = 0;

protected:
    virtual ~IDirectSound() = default;
};

// The default device: SDL2 audio, or the null output when SDL opens no device.
// Only the default device (null GUID pointer) exists.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** outDirectSound, void* outer);

// Ours: a device on the given output. Device falls back to Null as DirectSoundCreate does.
HRESULT CreateDirectSoundOn(SoundOutputKind kind, IDirectSound** outDirectSound);

// Ours: frames by which a device's mix at the rate lags its buffers' play cursors (the limiter
// looks that far ahead).
DWORD MixLatencyFrames(DWORD outputRate);

// Ours: the rate outputs are opened at (48000 until changed); takes effect for devices made later.
void SetSoundOutputRate(DWORD framesPerSecond);

} // namespace Velto
