#pragma once

#include "platform/Picture.h"

#include <future>
#include <memory>

// The held picture of one picture accessor: the file is opened from the
// resources folder on first use and the picture kept for the program's life;
// while the file is missing or unreadable every call tries again.
class PictureSlot {
public:
    explicit constexpr PictureSlot(const char* fileName)
        : m_fileName(fileName)
    {
    }

    const platform::PicturePtr& get()
    {
        if (!m_picture)
            load();
        return m_picture;
    }

    // Starts reading the file on a worker thread, so that a large picture
    // needed for the first paint is decoded while the program sets up; the
    // first get() waits for it. Main thread only, like get().
    void preload();

private:
    void load();

    const char* m_fileName;
    platform::PicturePtr m_picture;
    std::unique_ptr<std::future<platform::PicturePtr>> m_pending;
};
