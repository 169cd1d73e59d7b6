#include "platform/sound/Sound.h"

#include "platform/system/Diagnostics.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/error.h>

#include <QCoreApplication>
#include <QLibrary>

#include <cstdarg>
#include <cstdio>
#include <future>
#include <system_error>
#include <type_traits>
#include <vector>

namespace platform {

namespace {

// The audio mixer library and the few functions the program calls. It is
// loaded at the first sound rather than linked: it brings in a few dozen
// decoder and sound-server libraries that would otherwise all be loaded and
// relocated at every start, before the window can show.
struct MixerLibrary {
    const char* (*getError)() = nullptr;
    void (*logSetOutputFunction)(SDL_LogOutputFunction, void*) = nullptr;
    SDL_bool (*setHint)(const char*, const char*) = nullptr;
    int (*initSubSystem)(Uint32) = nullptr;
    void (*quitSubSystem)(Uint32) = nullptr;
    SDL_RWops* (*rwFromFile)(const char*, const char*) = nullptr;
    int (*rwClose)(SDL_RWops*) = nullptr;
    int (*init)(int) = nullptr;
    void (*quit)() = nullptr;
    int (*openAudio)(int, Uint16, int, int) = nullptr;
    void (*closeAudio)() = nullptr;
    int (*querySpec)(int*, Uint16*, int*) = nullptr;
    int (*allocateChannels)(int) = nullptr;
    int (*reserveChannels)(int) = nullptr;
    Mix_Chunk* (*loadWavRW)(SDL_RWops*, int) = nullptr;
    void (*freeChunk)(Mix_Chunk*) = nullptr;
    int (*playChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*haltChannel)(int) = nullptr;
    int (*playing)(int) = nullptr;
    Mix_Chunk* (*getChunk)(int) = nullptr;
    QLibrary* library = nullptr;

    // Loaded once; null (with the reason) when the library or one of its
    // functions is missing.
    static const MixerLibrary* instance(QString* reason)
    {
        static QString failure;
        static const MixerLibrary* loaded = load(&failure);
        if (!loaded && reason)
            *reason = failure;
        return loaded;
    }

private:
    static const MixerLibrary* load(QString* failure)
    {
        // Never unloaded: sounds of static storage are freed after main.
        auto* library = new QLibrary(QStringLiteral("SDL2_mixer-2.0"), 0);
        auto* api = new MixerLibrary;
        api->library = library;
        bool complete = true;
        auto resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library->resolve(name));
            complete = complete && function;
        };
        resolve(api->getError, "SDL_GetError");
        resolve(api->logSetOutputFunction, "SDL_LogSetOutputFunction");
        resolve(api->setHint, "SDL_SetHint");
        resolve(api->initSubSystem, "SDL_InitSubSystem");
        resolve(api->quitSubSystem, "SDL_QuitSubSystem");
        resolve(api->rwFromFile, "SDL_RWFromFile");
        resolve(api->rwClose, "SDL_RWclose");
        resolve(api->init, "Mix_Init");
        resolve(api->quit, "Mix_Quit");
        resolve(api->openAudio, "Mix_OpenAudio");
        resolve(api->closeAudio, "Mix_CloseAudio");
        resolve(api->querySpec, "Mix_QuerySpec");
        resolve(api->allocateChannels, "Mix_AllocateChannels");
        resolve(api->reserveChannels, "Mix_ReserveChannels");
        resolve(api->loadWavRW, "Mix_LoadWAV_RW");
        resolve(api->freeChunk, "Mix_FreeChunk");
        resolve(api->playChannelTimed, "Mix_PlayChannelTimed");
        resolve(api->haltChannel, "Mix_HaltChannel");
        resolve(api->playing, "Mix_Playing");
        resolve(api->getChunk, "Mix_GetChunk");
        if (complete)
            return api;
        *failure = QStringLiteral("the audio mixer library cannot be loaded: ") + library->errorString();
        delete api;
        library->unload();
        delete library;
        return nullptr;
    }
};

const MixerLibrary* g_mixer = nullptr;

// The audio libraries' own messages go to the log, not to standard error,
// which carries the program's own lines. The audio system's (SDL's) come
// through its log function; ALSA's, which the audio system opens and which
// prints eight lines at the first sound on a machine without a sound card,
// through ALSA's error handler. Either may speak on the audio thread.
void audioSystemMessageToLog(void*, int, SDL_LogPriority, const char* message)
{
    logFromAnyThread(QStringLiteral("audio: ") + QString::fromUtf8(message));
}

// ALSA's words for its error numbers.
const char* (*g_alsaErrorText)(int) = nullptr;

void alsaMessageToLog(const char* file, int line, const char* function, int error, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    QString message = QStringLiteral("ALSA: %1:%2:(%3) %4")
                          .arg(QString::fromUtf8(file), QString::number(line), QString::fromUtf8(function),
                               QString::fromUtf8(text));
    if (error != 0 && g_alsaErrorText)
        message += QStringLiteral(": ") + QString::fromUtf8(g_alsaErrorText(error));
    logFromAnyThread(message);
}

// ALSA's library, loaded as the audio system loads it (the same library
// then), to hand its messages to the log. A system without it has none.
void keepAudioMessagesInTheLog(const MixerLibrary& mixer)
{
    mixer.logSetOutputFunction(&audioSystemMessageToLog, nullptr);
    static const bool alsaHandled = [] {
        // Never unloaded (a QLibrary leaves its library loaded when it goes):
        // the handler must stay in place while ALSA runs.
        static QLibrary alsa(QStringLiteral("asound"), 2);
        using SetHandler = int (*)(snd_lib_error_handler_t);
        auto setHandler = reinterpret_cast<SetHandler>(alsa.resolve("snd_lib_error_set_handler"));
        g_alsaErrorText = reinterpret_cast<const char* (*)(int)>(alsa.resolve("snd_strerror"));
        return setHandler && setHandler(&alsaMessageToLog) == 0;
    }();
    Q_UNUSED(alsaHandled);
}

// The device format: mono files at 22.05 kHz play without resampling, and
// the decoded samples of all kept sounds stay small.
constexpr int kFrequency = 22050;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kChannelGrowth = 8;

// Resting: the device was open and is closed while nothing plays; the next
// play opens it again.
enum class DeviceState { NotTried, Open, Resting, Unavailable };

DeviceState g_state = DeviceState::NotTried;
QString g_reason;
int g_deviceGeneration = 0;
bool g_closeRegistered = false;

// The format the device had when it went to rest: opened again in the same
// format, the samples decoded for it still play.
struct DeviceFormat {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    bool operator==(const DeviceFormat&) const = default;
};
DeviceFormat g_restingFormat;
// The closing of the device, which waits for its last buffer, runs on a
// worker; every use of the mixer waits for it first.
std::future<void> g_closing;

void waitForClosing()
{
    if (g_closing.valid())
        g_closing.get();
}

DeviceFormat currentFormat()
{
    DeviceFormat current;
    if (g_mixer->querySpec(&current.frequency, &current.format, &current.channels) == 0)
        return {};
    return current;
}

QString sdlError()
{
    const QString text = QString::fromUtf8(g_mixer->getError());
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
            if (!owner || !g_mixer->playing(static_cast<int>(i))) {
                if (owner)
                    owner->m_channel = -1;
                list[i] = sound;
                return static_cast<int>(i);
            }
        }
        const int first = static_cast<int>(list.size());
        const int count = g_mixer->allocateChannels(first + kChannelGrowth);
        if (count <= first)
            return -1;
        // Reserved: a play on "any channel" never takes one of ours.
        g_mixer->reserveChannels(count);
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

// Opens the resting device again; false (and silent from then on) when it
// cannot be opened any more.
bool wakeDevice()
{
    waitForClosing();
    if (g_mixer->openAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        g_state = DeviceState::Unavailable;
        g_reason = QStringLiteral("no audio device: ") + sdlError();
        report(QStringLiteral("sound off, ") + g_reason);
        return false;
    }
    g_state = DeviceState::Open;
    g_mixer->allocateChannels(0);
    // Samples decoded for another format would play wrongly: the sounds
    // opened before stay silent then, as after a change of device.
    if (!(currentFormat() == g_restingFormat))
        ++g_deviceGeneration;
    return true;
}

bool openDevice()
{
    if (g_state == DeviceState::Resting)
        return wakeDevice();
    if (g_state != DeviceState::NotTried)
        return g_state == DeviceState::Open;

    QString reason;
    g_mixer = MixerLibrary::instance(&reason);
    if (g_mixer) {
        // SDL must leave the program's own handling of termination signals alone.
        g_mixer->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        keepAudioMessagesInTheLog(*g_mixer);
        if (g_mixer->initSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = QStringLiteral("the audio system cannot start: ") + sdlError();
        } else {
            // Without the MP3 decoder the device still opens; each MP3 file
            // then fails to open on its own.
            g_mixer->init(MIX_INIT_MP3);
            if (g_mixer->openAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
                reason = QStringLiteral("no audio device: ") + sdlError();
                g_mixer->quit();
                g_mixer->quitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }

    if (!reason.isEmpty()) {
        g_state = DeviceState::Unavailable;
        g_reason = reason;
        report(QStringLiteral("sound off, ") + reason);
        return false;
    }

    g_state = DeviceState::Open;
    g_reason.clear();
    ++g_deviceGeneration;
    g_mixer->allocateChannels(0);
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
    waitForClosing();
    g_mixer->freeChunk(chunk);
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
    SDL_RWops* stream = g_mixer->rwFromFile(file.c_str(), "rb");
    // Closed here whatever the reading gave: the mixer, asked to close it,
    // leaves open a file it does not recognise at all, with its descriptor.
    Mix_Chunk* chunk = stream ? g_mixer->loadWavRW(stream, 0) : nullptr;
    if (stream)
        g_mixer->rwClose(stream);
    if (!chunk)
        return nullptr;
    std::shared_ptr<Sound> sound(new Sound(std::shared_ptr<Mix_Chunk>(chunk, &freeSamples)));
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (g_mixer->querySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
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
    if (g_state == DeviceState::Resting && !wakeDevice())
        return;
    if (g_state != DeviceState::Open || m_device != g_deviceGeneration)
        return;
    m_channel = SoundChannels::take(this);
    if (m_channel < 0)
        return;
    if (g_mixer->playChannelTimed(m_channel, m_samples.get(), 0, -1) < 0)
        SoundChannels::release(this);
}

void Sound::stop()
{
    if (m_channel < 0)
        return;
    if (g_state == DeviceState::Open)
        g_mixer->haltChannel(m_channel);
    SoundChannels::release(this);
}

bool Sound::isPlaying() const
{
    return m_channel >= 0 && g_state == DeviceState::Open && g_mixer->playing(m_channel) != 0 &&
           g_mixer->getChunk(m_channel) == m_samples.get();
}

int Sound::durationMs() const
{
    return m_durationMs;
}

bool Sound::audioAvailable()
{
    return g_state == DeviceState::Resting || openDevice();
}

void Sound::restDeviceWhileSilent()
{
    if (g_state != DeviceState::Open || g_mixer->playing(-1) != 0)
        return;
    g_restingFormat = currentFormat();
    SoundChannels::releaseAll();
    g_state = DeviceState::Resting;
    const MixerLibrary* mixer = g_mixer;
    try {
        g_closing = std::async(std::launch::async, [mixer] { mixer->closeAudio(); });
    } catch (const std::system_error&) {
        // No thread to be had: closed here.
        mixer->closeAudio();
    }
}

QString Sound::audioUnavailableReason()
{
    return g_reason;
}

void Sound::closeAudio()
{
    waitForClosing();
    if (g_state == DeviceState::Open) {
        g_mixer->haltChannel(-1);
        SoundChannels::releaseAll();
        g_mixer->closeAudio();
    }
    if (g_state == DeviceState::Open || g_state == DeviceState::Resting) {
        g_mixer->quit();
        g_mixer->quitSubSystem(SDL_INIT_AUDIO);
    }
    g_state = DeviceState::NotTried;
    g_reason.clear();
}

} // namespace platform
