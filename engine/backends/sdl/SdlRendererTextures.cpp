// Loading pictures for SdlRenderer: SDL textures, or premultiplied images for the compositor,
// and the copies resampled at the window's scale.

#include "engine/backends/sdl/SdlRenderer.h"

#include "engine/base/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

namespace engine::sdl {

namespace {

// The image as 32-bit ARGB (null when it cannot be converted); `surface` is freed.
SDL_Surface* toArgb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

std::unique_ptr<SoftImage> softImageOf(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    auto image = std::make_unique<SoftImage>(premultipliedImage(
        static_cast<const std::uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4));
    SDL_UnlockSurface(argb);
    return image;
}

// True when every pixel of the ARGB surface is opaque.
bool isOpaque(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w && opaque; ++x) {
            opaque = (row[x] >> 24) == 0xFF;
        }
    }
    SDL_UnlockSurface(argb);
    return opaque;
}

} // namespace

SdlRenderer::DecodedImage& SdlRenderer::DecodedImage::operator=(DecodedImage&& other) noexcept {
    if (this != &other) {
        if (surface) {
            SDL_FreeSurface(surface);
        }
        path = std::move(other.path);
        width = other.width;
        height = other.height;
        surface = std::exchange(other.surface, nullptr);
        image = std::move(other.image);
        opaque = other.opaque;
        error = std::move(other.error);
    }
    return *this;
}

SdlRenderer::DecodedImage::~DecodedImage() {
    if (surface) {
        SDL_FreeSurface(surface);
    }
}

SdlRenderer::DecodedImage SdlRenderer::decode(const std::string& fullPath, bool soft) {
    DecodedImage decoded;
    decoded.path = fullPath;
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (!surface) {
        decoded.error = "cannot read image: " + fullPath + " (" + IMG_GetError() + ")";
        return decoded;
    }
    decoded.width = surface->w;
    decoded.height = surface->h;
    if (soft && !SDL_MUSTLOCK(surface) &&
        (surface->format->format == SDL_PIXELFORMAT_RGBA32 ||
         surface->format->format == SDL_PIXELFORMAT_RGB24)) {
        // PNGs with alpha and JPEGs come in byte layouts the compositor reads directly: the
        // premultiplied copy is the only one made.
        decoded.image = std::make_unique<SoftImage>(premultipliedImageFromBytes(
            static_cast<const std::uint8_t*>(surface->pixels), surface->w, surface->h,
            surface->pitch, surface->format->BytesPerPixel));
        SDL_FreeSurface(surface);
        return decoded;
    }
    // In ARGB8888, the format every SDL renderer takes as it is, so copies need no
    // conversion; opaque pictures are copied without blending (see drawUpright).
    SDL_Surface* argb = toArgb(surface);
    if (!argb) {
        decoded.error = "cannot convert " + fullPath + ": " + SDL_GetError();
        return decoded;
    }
    if (soft) {
        // The compositor keeps the premultiplied copy only.
        decoded.image = softImageOf(argb);
        SDL_FreeSurface(argb);
    } else {
        decoded.opaque = isOpaque(argb);
        decoded.surface = argb;
    }
    return decoded;
}

bool SdlRenderer::adopt(Slot& slot, DecodedImage& decoded, TextureHandle& handle) {
    if (!decoded.error.empty()) {
        log("%s", decoded.error.c_str());
        return false;
    }
    handle.width = decoded.width;
    handle.height = decoded.height;
    if (m_soft) {
        slot.image = std::move(decoded.image);
    } else {
        slot.texture = SDL_CreateTextureFromSurface(m_renderer, decoded.surface);
        slot.opaque = decoded.opaque;
        SDL_FreeSurface(decoded.surface);
        decoded.surface = nullptr;
        if (!slot.texture) {
            log("cannot make a texture of %s: %s", decoded.path.c_str(), SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeLinear);
    }
    slot.used = true;
    slot.path = decoded.path;
    return true;
}

TextureHandle SdlRenderer::loadTexture(const std::string& fullPath) {
    DecodedImage decoded = decode(fullPath, m_soft);
    return addSlot(decoded);
}

std::vector<TextureHandle> SdlRenderer::loadTextures(const std::vector<std::string>& fullPaths) {
    // Decoding (inflating and converting) is most of a picture's load and needs nothing of the
    // renderer, so it runs on worker threads; textures are made here, in the given order.
    std::vector<DecodedImage> decoded(fullPaths.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < fullPaths.size(); i = next++) {
            decoded[i] = decode(fullPaths[i], m_soft);
        }
    };
    const std::size_t workers = std::min<std::size_t>(
        {MAX_DECODE_THREADS, fullPaths.size(), std::max(1u, std::thread::hardware_concurrency())});
    // The workers are SDL threads: SDL frees what it keeps per thread (the error text a failed
    // decode leaves) when one of its own threads ends, never for other threads. Should a thread
    // not start, the others and this one share its pictures.
    std::function<void()> job = work;
    auto runJob = [](void* data) -> int {
        (*static_cast<std::function<void()>*>(data))();
        return 0;
    };
    std::vector<SDL_Thread*> threads;
    for (std::size_t k = 1; k < workers; ++k) {
        if (SDL_Thread* thread = SDL_CreateThread(runJob, "decode", &job)) {
            threads.push_back(thread);
        }
    }
    work();
    for (SDL_Thread* thread : threads) {
        SDL_WaitThread(thread, nullptr);
    }
    std::vector<TextureHandle> handles;
    handles.reserve(decoded.size());
    for (DecodedImage& image : decoded) {
        handles.push_back(addSlot(image));
    }
    return handles;
}

TextureHandle SdlRenderer::addSlot(DecodedImage& decoded) {
    TextureHandle handle;
    Slot slot;
    if (!adopt(slot, decoded, handle)) {
        return TextureHandle{};
    }
    if (!m_freeIds.empty()) {
        handle.id = m_freeIds.back();
        m_freeIds.pop_back();
        m_slots[handle.id - 1] = std::move(slot);
    } else {
        m_slots.push_back(std::move(slot));
        handle.id = static_cast<std::uint32_t>(m_slots.size());
    }
    return handle;
}

void SdlRenderer::unloadTexture(const TextureHandle& handle) {
    Slot* slot = slotFor(handle.id);
    if (!slot) {
        return;
    }
    if (slot->texture &&
        (slot->texture == m_batchTexture || slot->scaledTexture == m_batchTexture)) {
        flush();
    }
    if (slot->image.get() == m_softBatch || slot->scaledImage.get() == m_softBatch) {
        m_softBatch = nullptr;
        m_softBatchOpen = false;
    }
    dropCopies(*slot);
    if (slot->texture) {
        SDL_DestroyTexture(slot->texture);
    }
    if (slot->scaledTexture) {
        SDL_DestroyTexture(slot->scaledTexture);
    }
    *slot = Slot{};
    m_freeIds.push_back(handle.id);
}

std::size_t SdlRenderer::textureCount() const {
    return m_slots.size() - m_freeIds.size();
}

SdlRenderer::Slot* SdlRenderer::slotFor(std::uint32_t id) {
    return id >= 1 && id <= m_slots.size() && m_slots[id - 1].used ? &m_slots[id - 1] : nullptr;
}

namespace {

// The picture at `path` resampled at `scale` (bilinear), as ARGB; null when it cannot be made.
SDL_Surface* resampled(const std::string& path, float scale) {
    SDL_Surface* original = toArgb(IMG_Load(path.c_str()));
    if (!original) {
        return nullptr;
    }
    int w = std::max(1, static_cast<int>(std::lround(original->w * scale)));
    int h = std::max(1, static_cast<int>(std::lround(original->h * scale)));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled && SDL_SoftStretchLinear(original, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        scaled = nullptr;
    }
    SDL_FreeSurface(original);
    return scaled;
}

} // namespace

SDL_Texture* SdlRenderer::scaledTexture(std::uint32_t id, float scale) {
    Slot& slot = m_slots[id - 1];
    if (slot.scaledTexture && slot.scale == scale) {
        return slot.scaledTexture;
    }
    if (slot.scaledTexture) {
        SDL_DestroyTexture(slot.scaledTexture);
        slot.scaledTexture = nullptr;
    }
    slot.scale = scale;
    if (SDL_Surface* scaled = resampled(slot.path, scale)) {
        slot.scaledTexture = SDL_CreateTextureFromSurface(m_renderer, scaled);
        if (slot.scaledTexture) {
            SDL_SetTextureBlendMode(slot.scaledTexture, SDL_BLENDMODE_BLEND);
        }
        SDL_FreeSurface(scaled);
    }
    return slot.scaledTexture;
}

const SoftImage* SdlRenderer::scaledImage(std::uint32_t id, float scale) {
    Slot& slot = m_slots[id - 1];
    if (slot.scaledImage && slot.scale == scale) {
        return slot.scaledImage.get();
    }
    slot.scaledImage.reset();
    slot.scale = scale;
    if (!slot.image || slot.image->width == 0 || slot.image->height == 0) {
        return nullptr;
    }
    // Resampled from the premultiplied picture in memory (the file is not read again).
    SoftImage& image = *slot.image;
    SDL_Surface* original =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    int w = std::max(1, static_cast<int>(std::lround(image.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(image.height * scale)));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (original && scaled && SDL_SoftStretchLinear(original, nullptr, scaled, nullptr) == 0) {
        auto copy = std::make_unique<SoftImage>();
        copy->width = w;
        copy->height = h;
        copy->pixels.resize(static_cast<std::size_t>(w) * h);
        bool opaque = true;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(scaled->pixels) + y * scaled->pitch);
            std::copy(row, row + w, copy->pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
            opaque =
                opaque && std::all_of(row, row + w, [](std::uint32_t p) { return p >> 24 == 255; });
        }
        copy->opaque = opaque;
        slot.scaledImage = std::move(copy);
    }
    SDL_FreeSurface(scaled);
    SDL_FreeSurface(original);
    return slot.scaledImage.get();
}

} // namespace engine::sdl
