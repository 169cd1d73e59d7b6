#pragma once

#include "platform/Picture.h"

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

private:
    void load();

    const char* m_fileName;
    platform::PicturePtr m_picture;
};
