#pragma once

#include <QString>

#include <filesystem>
#include <memory>

struct Mix_Chunk;

namespace platform {

// A sound: the decoded samples of a sound file, played on a mixer channel
// reserved for it while it plays. Copies share the samples and each plays on
// its own, so one kept sound can be started many times.
//
// The audio device is opened at the first open of a sound file, and rests
// (closed) while nothing plays once told so. When it cannot be opened the
// program stays silent: every open gives no sound, and the reason is kept
// and written once to standard error.
class Sound {
public:
    // The sound of an MP3 (or WAV) file; null when the file cannot be read
    // or decoded, or there is no audio device.
    static std::shared_ptr<Sound> open(const std::filesystem::path& file);

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // A new sound over the same samples, with its own playback.
    std::shared_ptr<Sound> clone() const;

    // Plays the sound once from its start, without looping and without
    // waiting; a sound that is playing starts again.
    void play();
    void stop();
    // False once playback has ended or was stopped.
    bool isPlaying() const;
    // The length of the samples.
    int durationMs() const;

    // The audio device: whether it is open (opening it when it was not yet
    // tried), and why it could not be opened (empty while it is open or
    // before the first try).
    static bool audioAvailable();
    static QString audioUnavailableReason();
    // Stops every sound and closes the device; the next open tries again.
    // Sounds opened before keep their samples but stay silent.
    static void closeAudio();
    // Closes the device while no sound plays: an open device keeps a thread
    // of the audio system feeding it silence, many times a second. The next
    // play opens it again, and the sounds opened before play on it when it
    // comes back in the same format. Nothing happens while a sound plays.
    // The closing itself, which waits for the device's last buffer, runs on
    // a worker that every later use of the device waits for.
    static void restDeviceWhileSilent();

private:
    explicit Sound(std::shared_ptr<Mix_Chunk> samples);
    friend struct SoundChannels;

    std::shared_ptr<Mix_Chunk> m_samples;
    int m_channel { -1 };
    int m_device { 0 }; // the device opening that the samples were decoded for
    int m_durationMs { 0 };
};

using SoundPtr = std::shared_ptr<Sound>;

} // namespace platform
