/*
 * Recycles the pixel memory of large 32-bit images through one mutex-guarded list. newImage takes
 * a waiting buffer or allocates one, and wraps it in a QImage whose cleanup function, giveBack,
 * returns it to the list once the last image sharing those pixels goes. A buffer is thus held
 * either by images or by the list, and releaseWaiting frees only those in the list.
 */
#include "platform/graphics/LargeImageBuffers.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// How many times the bytes of the image it is made for a buffer can hold.
constexpr double kRoom = 1.8;

struct Buffer {
    void* memory = nullptr;
    std::size_t capacity = 0;
};

struct Pool {
    std::mutex lock;
    std::vector<Buffer> waiting;
};

// Never destroyed: images that outlive the program's statics still give
// their buffers back here.
Pool& pool()
{
    static auto* buffers = new Pool;
    return *buffers;
}

void giveBack(void* info)
{
    auto* released = static_cast<Buffer*>(info);
    Buffer freed;
    {
        Pool& buffers = pool();
        const std::lock_guard<std::mutex> guard(buffers.lock);
        buffers.waiting.push_back(*released);
        // With two already waiting, a third makes the smallest leave, which may be the one just
        // returned.
        if (buffers.waiting.size() > LargeImageBuffers::kWaitingMost) {
            const auto smallest = std::min_element(
                buffers.waiting.begin(), buffers.waiting.end(),
                [](const Buffer& a, const Buffer& b) { return a.capacity < b.capacity; });
            freed = *smallest;
            buffers.waiting.erase(smallest);
        }
    }
    delete released;
    // Null unless a buffer was pushed out, and freeing null does nothing; the heap is called after
    // the lock is released.
    std::free(freed.memory);
}

} // namespace

QImage LargeImageBuffers::newImage(const QSize& size, QImage::Format format)
{
    if (size.isEmpty() || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return QImage(size, format);
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    // 1024 x 1024 pixels make exactly 4194304 bytes and go on; 1024 x 1023 stay ordinary.
    if (bytes < kLargeBytes)
        return QImage(size, format);

    Buffer buffer;
    {
        Pool& buffers = pool();
        const std::lock_guard<std::mutex> guard(buffers.lock);
        auto best = buffers.waiting.end();
        for (auto candidate = buffers.waiting.begin(); candidate != buffers.waiting.end(); ++candidate) {
            // The tightest fit wins: for 5 MB, a waiting 6 MB buffer is taken and a 9 MB one left
            // for larger images.
            if (candidate->capacity >= bytes && (best == buffers.waiting.end() || candidate->capacity < best->capacity))
                best = candidate;
        }
        if (best != buffers.waiting.end()) {
            buffer = *best;
            buffers.waiting.erase(best);
        }
    }
    if (!buffer.memory) {
        // 1920 x 1080 needs 8294400 bytes and gets 14929920.
        buffer.capacity = std::size_t(double(bytes) * kRoom);
        buffer.memory = std::malloc(buffer.capacity);
        if (!buffer.memory)
            return QImage(size, format);
    }
    // Carries the full capacity, not the image's bytes, to giveBack, which deletes this record.
    auto* info = new Buffer(buffer);
    return QImage(static_cast<uchar*>(buffer.memory), size.width(), size.height(), bytesPerLine, format, giveBack, info);
}

std::size_t LargeImageBuffers::waiting()
{
    Pool& buffers = pool();
    const std::lock_guard<std::mutex> guard(buffers.lock);
    return buffers.waiting.size();
}

void LargeImageBuffers::releaseWaiting()
{
    std::vector<Buffer> freed;
    {
        Pool& buffers = pool();
        const std::lock_guard<std::mutex> guard(buffers.lock);
        freed.swap(buffers.waiting);
    }
    for (const Buffer& buffer : freed)
        std::free(buffer.memory);
}

} // namespace platform
