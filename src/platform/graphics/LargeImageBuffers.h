#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace platform {

// Memory for large images made again and again at sizes of their own (a
// backdrop scaled for each new size of its window). The system hands a new
// allocation pages that are touched for the first time when the image is
// drawn into, each one a fault and a clearing that cost more than the
// drawing on a virtual machine; a growing window's image never fits in the
// memory an earlier, smaller one gave back. So each buffer is made with room
// for an image nearly twice as large (pages never drawn into take no
// memory), and a released buffer waits for the next large image it can
// hold, whose drawing then touches only the pages beyond those the earlier
// image used.
class LargeImageBuffers {
public:
    // Images from this many bytes on take such buffers.
    static constexpr std::size_t kLargeBytes = 4 * 1024 * 1024;
    // Released buffers kept for the next images; more go back to the heap,
    // the smallest first.
    static constexpr std::size_t kWaitingMost = 2;

    // A new image of the size and format (its pixels not set); a small one,
    // or one whose format is not of 32-bit pixels, is an ordinary image.
    static QImage newImage(const QSize& size, QImage::Format format);
    // The released buffers waiting for an image.
    static std::size_t waiting();
    // The waiting buffers given back to the heap.
    static void releaseWaiting();
};

} // namespace platform
