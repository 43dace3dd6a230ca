#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <system_error>
#include <thread>

namespace engine {

// Pictures decoded side by side on a few helper threads; the thread that
// finishes them takes part in what is left.
class TextureCache::Decoding {
public:
    struct Picture {
        std::string path;
        std::string name;
        Image image;
        Image::Coverage coverage;
    };

    explicit Decoding(std::vector<Picture> pictures) : pictures_(std::move(pictures)) {}
    ~Decoding() { finish(); }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    // Decoding is most of the cost of a screen's pictures: up to three
    // helpers, leaving a core to the thread that started them.
    void start(size_t spareCores) {
        Image::prepareDecoders();
        constexpr size_t kMostHelpers = 3;
        const size_t helpers = std::min({kMostHelpers, spareCores, pictures_.size()});
        for (size_t i = 0; i < helpers; ++i) {
            try {
                threads_.emplace_back([this] {
                    decode();
                    Image::releaseThreadState();
                });
            } catch (const std::system_error&) {
                break; // fewer helpers; the finishing thread decodes the rest
            }
        }
    }
    void finish() {
        decode();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }
    bool isEmpty() const { return pictures_.empty(); }
    bool holds(const std::string& path) const {
        return std::any_of(pictures_.begin(), pictures_.end(),
                           [&path](const Picture& picture) { return picture.path == path; });
    }
    std::vector<Picture>& pictures() { return pictures_; }

private:
    void decode() {
        for (size_t i = next_++; i < pictures_.size(); i = next_++) {
            pictures_[i].image = Image::loadFromFile(pictures_[i].path);
            pictures_[i].coverage = pictures_[i].image.measureCoverage();
        }
    }

    std::vector<Picture> pictures_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> threads_;
};

namespace {

size_t spareCores() { return std::max(1u, std::thread::hardware_concurrency()) - 1; }

} // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() = default; // decodings finish (join) first

Texture* TextureCache::addImage(const std::string& file) {
    const std::string path = file.empty() ? "" : FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::error("Texture", "image \"" + file + "\" not found");
        return Texture::createEmpty();
    }
    if (isDecodingPath(path)) finishBackgroundWork();
    const auto found = textures_.find(path);
    if (found != textures_.end()) return found->second.texture.get();
    Image image = Image::loadFromFile(path); // logs when unreadable
    Texture* texture = Texture::create(std::move(image));
    insert(path, file, texture);
    return texture;
}

void TextureCache::insert(const std::string& path, const std::string& name, Texture* texture) {
    if (texture->isEmpty()) return;
    texture->setSourceFile(path);
    textures_[path] = Entry{texture, name};
}

std::unique_ptr<TextureCache::Decoding>
TextureCache::decodingOf(const std::vector<std::string>& files) const {
    std::vector<Decoding::Picture> pictures;
    std::set<std::string> seen;
    for (const std::string& file : files) {
        const std::string path = file.empty() ? "" : FileUtils::getInstance().fullPathForFilename(file);
        if (path.empty() || textures_.count(path) || isDecodingPath(path) || !seen.insert(path).second)
            continue;
        pictures.push_back({path, file, {}, {}});
    }
    return std::make_unique<Decoding>(std::move(pictures));
}

// Caches what a finished decoding made; a picture that could not be read is
// left for addImage to report.
void TextureCache::take(Decoding& decoding) {
    for (Decoding::Picture& picture : decoding.pictures()) {
        if (picture.image.isEmpty()) continue;
        insert(picture.path, picture.name,
               Texture::create(std::move(picture.image), std::move(picture.coverage)));
    }
}

bool TextureCache::isDecoding(const std::string& file) const {
    return !file.empty() && isDecodingPath(FileUtils::getInstance().fullPathForFilename(file));
}

bool TextureCache::isDecodingPath(const std::string& path) const {
    return std::any_of(background_.begin(), background_.end(),
                       [&path](const std::unique_ptr<Decoding>& decoding) { return decoding->holds(path); });
}

void TextureCache::preload(const std::vector<std::string>& files) {
    const bool waiting = std::any_of(files.begin(), files.end(), [this](const std::string& file) {
        return !file.empty() && isDecodingPath(FileUtils::getInstance().fullPathForFilename(file));
    });
    if (waiting) finishBackgroundWork();
    const std::unique_ptr<Decoding> decoding = decodingOf(files);
    if (decoding->isEmpty()) return;
    // This thread decodes with the helpers, so all its cores but one help.
    decoding->start(spareCores());
    decoding->finish();
    take(*decoding);
}

void TextureCache::preloadInBackground(const std::vector<std::string>& files) {
    const size_t helpers = spareCores();
    if (helpers == 0) return; // they would only slow this thread down
    std::unique_ptr<Decoding> decoding = decodingOf(files);
    if (decoding->isEmpty()) return;
    decoding->start(helpers);
    background_.push_back(std::move(decoding));
}

void TextureCache::finishBackgroundWork() {
    std::vector<std::unique_ptr<Decoding>> finishing;
    finishing.swap(background_);
    for (const std::unique_ptr<Decoding>& decoding : finishing) {
        decoding->finish();
        take(*decoding);
    }
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    const auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second.texture.get();
}

void TextureCache::removeTextureForKey(const std::string& file) {
    textures_.erase(FileUtils::getInstance().fullPathForFilename(file));
}

void TextureCache::removeAllTextures() {
    finishBackgroundWork();
    textures_.clear();
}

size_t TextureCache::removeUnusedTextures() {
    // A count of one is the cache's own reference: no node, label or pool holds it.
    return std::erase_if(textures_, [this](const auto& item) {
        const Entry& entry = item.second;
        return entry.texture->getReferenceCount() == 1 && !(keepRule_ && keepRule_(entry.name));
    });
}

TextureCache::MemoryUse TextureCache::getMemoryUse() const {
    MemoryUse use;
    for (const auto& [path, entry] : textures_) {
        const Texture& texture = *entry.texture;
        ++use.textures;
        if (texture.holdsDecodedCopy()) use.decodedBytes += texture.getPictureBytes();
        use.uploadedBytes += texture.getUploadCount() * texture.getPictureBytes();
    }
    return use;
}

} // namespace engine
