#pragma once

#include "platform/graphics/Picture.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <span>

// The held picture of one picture accessor: the file is opened from the
// resources folder on first use and the picture kept for the program's life;
// while the file is missing or unreadable every call tries again, and the
// first failure reports the file (the caller draws without the picture).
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

    // Starts reading the files of the slots, in order, on one worker thread,
    // so that the pictures of the first paint are decoded while the program
    // sets up. The first get() of a slot whose file the worker is reading
    // waits for it; one the worker has not reached yet reads the file itself
    // and the worker skips it. Slots already loaded or on their way are left
    // alone. Main thread only, like get().
    static void preload(std::span<PictureSlot* const> targets);
    void preload() { preload(std::span<PictureSlot* const>(std::array<PictureSlot*, 1> { this })); }
    // Waits for every worker: called before the application object goes, so
    // that no picture is still being decoded when its libraries shut down.
    static void finishPreloads();
    // The same, waiting no longer than the deadline: false when a worker is
    // still at work then (it is left to run).
    static bool finishPreloadsBy(std::chrono::steady_clock::time_point deadline);

private:
    struct Pending;
    void load();
    void reportMissing(const std::filesystem::path& folder, const std::filesystem::path& file,
                       const platform::FileContents::Outcome& outcome);

    const char* m_fileName;
    platform::PicturePtr m_picture;
    std::shared_ptr<Pending> m_pending;
    bool m_reported { false };
};

// The pieces of a family of picture accessors, for use with a file list of
// the form X(accessor, "file name", index): a slot per file (slot_<accessor>),
// the accessor functions over them, and the addresses of both in list order.
#define VEREVU_PICTURE_SLOT(accessor, file, index) PictureSlot slot_##accessor(file);
#define VEREVU_PICTURE_SLOT_ADDRESS(accessor, file, index) &slot_##accessor,
#define VEREVU_PICTURE_ACCESSOR(accessor, file, index)                                                                 \
    platform::PicturePtr accessor() { return slot_##accessor.get(); }
#define VEREVU_PICTURE_ACCESSOR_ADDRESS(accessor, file, index) &::accessor,
