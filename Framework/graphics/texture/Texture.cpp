#include "Framework/graphics/texture/Texture.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LocalizedFileName.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingValue.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/render/RenderThread.h"
#include "Framework/graphics/texture/OpaqueTexels.h"
#include "Framework/graphics/texture/Premultiply.h"
#include "Framework/graphics/texture/TextureCache.h"

#include <GL/glew.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace zor {

float textureScale = 1.0f;

namespace {

const char* const kLogSource = "Texture";
constexpr int kPlaceholderSize = 256;

std::uint64_t nextContentStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
constexpr int kPlaceholderSquare = 32;

bool keepsStraightAlpha(const std::string& name) {
    std::vector<OptionalSettingValue> options;
    parseOptionList(name, options);
    return std::any_of(options.begin(), options.end(), [](const OptionalSettingValue& option) {
        const auto* text = std::get_if<std::string>(&option.value);
        return text && *text == "nonpremul";
    });
}

GLenum pixelType(std::int32_t pixelFormat) {
    switch (pixelFormat) {
    case PixelFormatRGBA4444: return GL_UNSIGNED_SHORT_4_4_4_4;
    case PixelFormatRGBA5551: return GL_UNSIGNED_SHORT_5_5_5_1;
    case PixelFormatRGB565: return GL_UNSIGNED_SHORT_5_6_5;
    default: return GL_UNSIGNED_BYTE;
    }
}

GLenum dataFormat(std::int32_t channels) {
    if (channels == 1) return GL_ALPHA;
    if (channels == 3) return GL_RGB;
    return GL_RGBA;
}

// The data format of an upload and the internal format it is kept in.
struct UploadFormat {
    GLenum data;
    GLint internal;
};

UploadFormat fileUploadFormat(const Texture::CachedTexture& record) {
    switch (record.storage) {
    case TexelStorage::Luminance: return {GL_LUMINANCE, GL_LUMINANCE};
    case TexelStorage::LuminanceAlpha: return {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA};
    case TexelStorage::Intensity: return {GL_LUMINANCE, GL_INTENSITY};
    default: break;
    }
    const GLenum format = dataFormat(record.channels);
    return {format, static_cast<GLint>(format)};
}

// Rows of 8-bit pixels start on 4-byte boundaries only when their size is a multiple of 4.
void setUnpackAlignment(std::int64_t rowBytes) { glPixelStorei(GL_UNPACK_ALIGNMENT, rowBytes % 4 ? 1 : 4); }

std::int64_t bytesPerPixel(const Texture::CachedTexture& record) {
    return record.pixelFormat == PixelFormatRGBA8 ? record.channels : 2;
}

// A worker that decoded image after image while the main thread uploads them a frame later
// would hold a whole set of decoded images at once, beside the driver's copies of those
// already uploaded (with a software renderer both are process memory: the peak of a level's
// load). So a worker decodes an image only once the one it handed over before is uploaded.
// A main thread that stops pumping (shutting down, or itself waiting for the worker) must
// not hold the worker up: after one wait in vain the worker goes on without waiting until
// a handed-over image is let go.
struct UploadBacklog {
    std::mutex mutex;
    std::condition_variable drained;
    int pending = 0;
    bool stalled = false;
};

UploadBacklog& uploadBacklog() {
    // Never destroyed: a job dropped with its queue at exit still reports to it.
    static UploadBacklog* const backlog = new UploadBacklog;
    return *backlog;
}

constexpr std::chrono::milliseconds kUploadWait{200};

void waitForHandedOverUploads() {
    UploadBacklog& backlog = uploadBacklog();
    std::unique_lock<std::mutex> lock(backlog.mutex);
    if (backlog.stalled) return;
    if (!backlog.drained.wait_for(lock, kUploadWait, [&backlog] { return backlog.pending == 0; }))
        backlog.stalled = true;
}

// Held by the upload job: the image counts as handed over until the job, run or dropped,
// lets go of it.
std::shared_ptr<void> handOverUpload() {
    UploadBacklog& backlog = uploadBacklog();
    {
        std::lock_guard<std::mutex> lock(backlog.mutex);
        ++backlog.pending;
    }
    return std::shared_ptr<void>(nullptr, [](void*) {
        UploadBacklog& done = uploadBacklog();
        {
            std::lock_guard<std::mutex> lock(done.mutex);
            --done.pending;
            done.stalled = false;
        }
        done.drained.notify_all();
    });
}

// Reads and decodes the record's file. A file that is missing, unreadable or not a valid
// PNG is logged and replaced by the placeholder.
void decodeFile(Texture::CachedTexture& record, PixelBuffer& pixels) {
    DecodedImage image;
    std::string error;
    try {
        ByteArray bytes;
        const std::size_t size = readFile(bytes, record.name, FileLocation::GameData, false);
        if (size == 0)
            error = "the file is missing or empty";
        else
            decodePNG(bytes.get(), size, image, error);
    } catch (const CheckReleaseError& e) {
        error = e.what();
    }
    if (!image.pixels) {
        LogHandler::log(LogHandler::Warning, kLogSource,
                        "Could not load texture '" + record.name + "': " + error);
        image = placeholderImage();
    }
    record.width = static_cast<float>(image.width);
    record.height = static_cast<float>(image.height);
    record.pixelWidth = image.width;
    record.pixelHeight = image.height;
    record.channels = image.channels;
    record.alpha = image.alpha;
    pixels = std::move(image.pixels);
}

} // namespace

DecodedImage placeholderImage() {
    DecodedImage image;
    image.width = image.height = kPlaceholderSize;
    image.channels = 4;
    image.alpha = true;
    image.pixels = std::make_shared<std::vector<std::uint8_t>>(std::size_t{kPlaceholderSize} * kPlaceholderSize * 4);
    std::uint8_t* p = image.pixels->data();
    for (int y = 0; y < kPlaceholderSize; ++y) {
        for (int x = 0; x < kPlaceholderSize; ++x, p += 4) {
            const bool magenta = ((x / kPlaceholderSquare) + (y / kPlaceholderSquare)) % 2 == 0;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return image;
}

Texture::Texture(std::shared_ptr<CachedTexture> cached) : m_cached(std::move(cached)) {}

Texture::Texture(const std::string& name, bool raw, const TextureSampling& sampling, TextureOpacity opacity) {
    const std::string path = raw ? name : localizedFileName(name);
    if ((m_cached = TextureCache::find(path))) return;

    const bool onRenderThread = isRenderThread();
    if (!onRenderThread) waitForHandedOverUploads();
    const bool premultiply = !keepsStraightAlpha(name);
    auto record = std::make_shared<CachedTexture>();
    record->name = path;
    PixelBuffer pixels;
    decodeFile(*record, pixels);
    if (opacity == TextureOpacity::Mapped)
        record->opaqueTexels =
            std::make_shared<OpaqueTexels>(pixels->data(), record->pixelWidth, record->pixelHeight, record->channels);
    record->reciprocalWidth = 1.0f / static_cast<float>(record->pixelWidth);
    record->reciprocalHeight = 1.0f / static_cast<float>(record->pixelHeight);
    const std::size_t texels = std::size_t(record->pixelWidth) * std::size_t(record->pixelHeight);
    if (premultiply && record->channels == 4 && record->alpha) premultiplyAlpha(pixels->data(), texels);
    record->storage = compactStorage(pixels->data(), texels, record->channels);
    if (record->storage != TexelStorage::AsDecoded)
        pixels = std::make_shared<std::vector<std::uint8_t>>(
            packTexels(pixels->data(), texels, record->channels, record->storage));
    if (!raw) {
        record->width *= textureScale;
        record->height *= textureScale;
        record->reciprocalWidth /= textureScale;
        record->reciprocalHeight /= textureScale;
    }

    if (onRenderThread) {
        record->upload(pixels, sampling);
    } else if (!postToRenderThread([record, pixels, sampling, handedOver = handOverUpload()] {
                   record->upload(pixels, sampling);
               })) {
        LogHandler::log(LogHandler::Warning, kLogSource,
                        "Texture '" + path + "' was loaded with no render queue and stays blank");
    }
    TextureCache::store(path, record);
    m_cached = std::move(record);
}

void Texture::CachedTexture::upload(const PixelBuffer& pixels, const TextureSampling& sampling) {
    contentStamp = nextContentStamp();
    glGenTextures(1, &glTexture);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    applyTextureSampling(sampling);
    if (sampling.wantsMipmaps()) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    const UploadFormat format = fileUploadFormat(*this);
    const GLenum type = format.data == GL_RGBA ? GL_UNSIGNED_INT_8_8_8_8_REV : GL_UNSIGNED_BYTE;
    setUnpackAlignment(std::int64_t{storedTexelBytes(storage, channels)} * pixelWidth);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internal, pixelWidth, pixelHeight, 0, format.data, type,
                 pixels ? pixels->data() : nullptr);
    // The warm-up is no reason to keep the texture: one released before it runs, or
    // purged from the cache, needs none.
    postToRenderThread([weak = weak_from_this()] {
        if (const std::shared_ptr<CachedTexture> self = weak.lock()) self->ensureResident();
    });
}

void Texture::CachedTexture::ensureResident() {
    glBindTexture(GL_TEXTURE_2D, glTexture);
    GLint resident = GL_TRUE;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_RESIDENT, &resident);
    if (resident != 0) return;
    static QuadBatch warmUp(1);
    const Texture handle(shared_from_this());
    warmUp.begin();
    warmUp.drawWhite(handle, fpVector2(0.0f, 0.0f));
    warmUp.flush(0);
}

Texture::CachedTexture::~CachedTexture() {
    if (glTexture == 0 || !renderContextAlive()) return;
    if (isRenderThread()) {
        glDeleteTextures(1, &glTexture);
        return;
    }
    // The last holder let go on another thread: the render thread deletes it.
    postToRenderThread([name = glTexture] {
        if (renderContextAlive()) glDeleteTextures(1, &name);
    });
}

std::shared_ptr<Texture> Texture::createDynamic(std::int32_t pixelFormat, iVector2 size,
                                                const TextureSampling& sampling) {
    auto record = std::make_shared<CachedTexture>();
    record->name = "$dynamic";
    record->width = static_cast<float>(size.x);
    record->height = static_cast<float>(size.y);
    record->pixelWidth = size.x;
    record->pixelHeight = size.y;
    record->reciprocalWidth = 1.0f / static_cast<float>(size.x);
    record->reciprocalHeight = 1.0f / static_cast<float>(size.y);
    record->pixelFormat = pixelFormat;
    record->channels = pixelFormat == PixelFormatRGB565 ? 3 : 4;
    record->alpha = record->channels == 4;
    glGenTextures(1, &record->glTexture);
    glBindTexture(GL_TEXTURE_2D, record->glTexture);
    applyTextureSampling(sampling);
    glTexImage2D(GL_TEXTURE_2D, 0, record->channels, size.x, size.y, 0, dataFormat(record->channels),
                 pixelType(pixelFormat), nullptr);
    record->contentStamp = nextContentStamp();
    return std::make_shared<Texture>(std::move(record));
}

void Texture::uploadPixels(const void* pixels) {
    const CachedTexture& record = *m_cached;
    glBindTexture(GL_TEXTURE_2D, record.glTexture);
    setUnpackAlignment(bytesPerPixel(record) * record.pixelWidth);
    const GLenum format = dataFormat(record.channels);
    // An alpha-only texture stays alpha-only (a channel count of 1 would make it luminance).
    const GLint internalFormat = record.channels == 1 ? GL_ALPHA : record.channels;
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, record.pixelWidth, record.pixelHeight, 0, format,
                 pixelType(record.pixelFormat), pixels);
    contentChanged();
}

void Texture::contentChanged() { m_cached->contentStamp = nextContentStamp(); }

void Texture::purgeCache() { TextureCache::purge(); }

} // namespace zor
