#include "platform/Sound.h"

#include "platform/Environment.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QCoreApplication>

#include <vector>

namespace platform {

namespace {

// The device format: mono files at 22.05 kHz play without resampling, and
// the decoded samples of all kept sounds stay small.
constexpr int kFrequency = 22050;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kChannelGrowth = 8;

enum class DeviceState { NotTried, Open, Unavailable };

DeviceState g_state = DeviceState::NotTried;
QString g_reason;
int g_deviceGeneration = 0;
bool g_closeRegistered = false;

QString sdlError()
{
    const QString text = QString::fromUtf8(SDL_GetError());
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

} // namespace

// The mixer channels and the sound that holds each one. A channel is held
// from a sound's play until it stops, plays again or is destroyed; a held
// channel whose sound has ended is handed to the next sound that needs one.
struct SoundChannels {
    // Never destroyed: sounds of static storage may stop after the end of main.
    static std::vector<Sound*>& owners()
    {
        static auto* list = new std::vector<Sound*>();
        return *list;
    }

    static int take(Sound* sound)
    {
        std::vector<Sound*>& list = owners();
        for (std::size_t i = 0; i < list.size(); ++i) {
            Sound* owner = list[i];
            if (!owner || !Mix_Playing(static_cast<int>(i))) {
                if (owner)
                    owner->m_channel = -1;
                list[i] = sound;
                return static_cast<int>(i);
            }
        }
        const int first = static_cast<int>(list.size());
        const int count = Mix_AllocateChannels(first + kChannelGrowth);
        if (count <= first)
            return -1;
        // Reserved: a play on "any channel" never takes one of ours.
        Mix_ReserveChannels(count);
        list.resize(static_cast<std::size_t>(count), nullptr);
        list[static_cast<std::size_t>(first)] = sound;
        return first;
    }

    static void release(Sound* sound)
    {
        std::vector<Sound*>& list = owners();
        if (sound->m_channel >= 0 && static_cast<std::size_t>(sound->m_channel) < list.size() &&
            list[static_cast<std::size_t>(sound->m_channel)] == sound)
            list[static_cast<std::size_t>(sound->m_channel)] = nullptr;
        sound->m_channel = -1;
    }

    static void releaseAll()
    {
        for (Sound* owner : owners()) {
            if (owner)
                owner->m_channel = -1;
        }
        owners().clear();
    }
};

namespace {

bool openDevice()
{
    if (g_state != DeviceState::NotTried)
        return g_state == DeviceState::Open;

    // SDL must leave the program's own handling of termination signals alone.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QString reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = QStringLiteral("the audio system cannot start: ") + sdlError();
    } else {
        // Without the MP3 decoder the device still opens; each MP3 file then
        // fails to open on its own.
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
            reason = QStringLiteral("no audio device: ") + sdlError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    if (!reason.isEmpty()) {
        g_state = DeviceState::Unavailable;
        g_reason = reason;
        printDiagnostic(QStringLiteral("verevu2014: sound off, ") + reason);
        return false;
    }

    g_state = DeviceState::Open;
    g_reason.clear();
    ++g_deviceGeneration;
    Mix_AllocateChannels(0);
    if (!g_closeRegistered && QCoreApplication::instance()) {
        // The device closes with the application, before the kept sounds
        // of static storage are released.
        g_closeRegistered = true;
        qAddPostRoutine(&Sound::closeAudio);
    }
    return true;
}

void freeSamples(Mix_Chunk* chunk)
{
    Mix_FreeChunk(chunk);
}

} // namespace

Sound::Sound(std::shared_ptr<Mix_Chunk> samples)
    : m_samples(std::move(samples))
    , m_device(g_deviceGeneration)
{
}

Sound::~Sound()
{
    stop();
}

std::shared_ptr<Sound> Sound::open(const std::filesystem::path& file)
{
    if (!openDevice())
        return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk)
        return nullptr;
    std::shared_ptr<Sound> sound(new Sound(std::shared_ptr<Mix_Chunk>(chunk, &freeSamples)));
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
        const long long bytesPerSecond =
            static_cast<long long>(frequency) * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
        sound->m_durationMs = static_cast<int>(static_cast<long long>(chunk->alen) * 1000 / bytesPerSecond);
    }
    return sound;
}

std::shared_ptr<Sound> Sound::clone() const
{
    std::shared_ptr<Sound> copy(new Sound(m_samples));
    copy->m_device = m_device;
    copy->m_durationMs = m_durationMs;
    return copy;
}

void Sound::play()
{
    stop();
    if (g_state != DeviceState::Open || m_device != g_deviceGeneration)
        return;
    m_channel = SoundChannels::take(this);
    if (m_channel < 0)
        return;
    if (Mix_PlayChannel(m_channel, m_samples.get(), 0) < 0)
        SoundChannels::release(this);
}

void Sound::stop()
{
    if (m_channel < 0)
        return;
    if (g_state == DeviceState::Open)
        Mix_HaltChannel(m_channel);
    SoundChannels::release(this);
}

bool Sound::isPlaying() const
{
    return m_channel >= 0 && g_state == DeviceState::Open && Mix_Playing(m_channel) != 0 &&
           Mix_GetChunk(m_channel) == m_samples.get();
}

int Sound::durationMs() const
{
    return m_durationMs;
}

bool Sound::audioAvailable()
{
    return openDevice();
}

QString Sound::audioUnavailableReason()
{
    return g_reason;
}

void Sound::closeAudio()
{
    if (g_state == DeviceState::Open) {
        Mix_HaltChannel(-1);
        SoundChannels::releaseAll();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    g_state = DeviceState::NotTried;
    g_reason.clear();
}

} // namespace platform
