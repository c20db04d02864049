/*
 * Plays sound effects and drives music through OpenAL. init reads the sound list and opens the
 * device and context. It then generates one source per slot of every source group and decodes each
 * distinct sample file once into a buffer keyed by its file name. playCue picks a sample of a
 * named cue, claims a source of the cue's group through chooseSource, and returns a handle that
 * packs the source index with that source's play count, so the handle calls can tell a stale sound
 * from a live one. The music side keeps fade timers and a queued track on the main thread;
 * updateMusic advances them each step and passes commands and the gain to the MusicPlayer.
 */
#include "Framework/audio/AudioHandler.h"

#include "Framework/audio/MusicPlayer.h"
#include "Framework/audio/SoundFile.h"
#include "Framework/core/Errors.h"
#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/core/threads/Clock.h"

#include <AL/al.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zor {

namespace {

constexpr const char* kLogSource = "AudioHandler";

// Sound files of effects beyond this size are not decoded into a buffer.
constexpr std::uint64_t kMaxEffectBytes = 0x40000000;

// Pan -1 is full left, 0 the centre, +1 full right, always at distance 1.
void setPan(ALuint source, float pan) {
    // Pan maps onto a quarter circle at distance 1: pan 1 gives angle pi/2 and position (1, 0, 0),
    // pan 0 gives (0, 0, 1), and pan -1 gives (-1, 0, 0).
    const float angle = pan * 3.1415927f * 0.5f;
    alSource3f(source, AL_POSITION, std::sin(angle), 0.0f, std::cos(angle));
}

} // namespace

// m_randomizer points at this clock-seeded generator until setRandomizer replaces it, so cues can
// already draw samples before that call.
AudioHandler::AudioHandler()
    : m_silent(declareDebugToggle(DebugToggle("silent", DebugToggle::Toggle, "system"))),
      m_clockRandomizer(Randomizer::fromSeed(clockSeed())) {}

AudioHandler::~AudioHandler() {
    // The music thread uses the context, so it goes first.
    m_musicPlayer.reset();
    if (m_context) {
        // Sources are deleted before buffers because OpenAL refuses to delete a buffer that is
        // still attached to a source; each alGetError clears what the deletes left pending.
        for (const AudioSource& source : m_sources) {
            alDeleteSources(1, &source.source);
        }
        alGetError();
        for (const auto& buffer : m_buffers) {
            alDeleteBuffers(1, &buffer.second);
        }
        alGetError();
        // The context stops being current before it is destroyed, and the device is closed only
        // after that.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
    }
    if (m_device) {
        alcCloseDevice(m_device);
    }
}

void AudioHandler::init() {
    SystemEvents& events = SystemEvents::instance();
    // The connections are kept because destroying an EventConnection disconnects it; in this file
    // the flag is read only by musicGain.
    m_connections.push_back(events.focusLost.connect(this, [](AudioHandler* self) { self->m_focusLost = true; }));
    m_connections.push_back(events.focusGained.connect(this, [](AudioHandler* self) { self->m_focusLost = false; }));

    std::string error;
    if (!loadSoundList(joinPath("Audio", "sounds.xml"), m_soundList, error)) {
        // The game runs on without sound effects.
        LogHandler::log(LogHandler::Warning, kLogSource, "Sound list not loaded: " + error);
    }

    // nullptr asks OpenAL for the default device.
    m_device = alcOpenDevice(nullptr);
    if (!m_device) {
        throw CheckReleaseError("Failed to open default OpenAL device.");
    }
    // No effect slots are used, so voices need no auxiliary sends: each of the 256 voices
    // the library allocates up front is then smaller (some 0.75 MiB in all).
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    m_context = alcCreateContext(m_device, attributes);
    if (!m_context) {
        throw CheckReleaseError("Failed to create OpenAL context.");
    }
    // The context must be current before createSources and loadSampleBuffers call into OpenAL;
    // alGetError then clears any error left from setup.
    alcMakeContextCurrent(m_context);
    alGetError();

    // Order matters: the sources need the sound list's groups, and the file list must be loaded
    // before the music thread starts and before loadSampleBuffer looks files up in it.
    createSources();
    m_fileList.load();
    m_musicPlayer = std::make_unique<MusicPlayer>(m_fileList);
    loadSampleBuffers();
}

// Each group gets a contiguous range in list order: groups allowing 2 and 3 sounds get sources 0-1
// and 2-4. lastUsed starts at the group's first source, so the first search begins one past it.
void AudioHandler::createSources() {
    int total = 0;
    for (const AudioSourceGroup& group : m_soundList.groups) {
        m_groupSlots.push_back(GroupSlot{total, total});
        total += group.maxSimultaneousSounds;
    }
    m_sources.assign(std::size_t(total), AudioSource());
    std::vector<ALuint> names(std::size_t(total), 0);
    alGenSources(ALsizei(total), names.data());
    for (int i = 0; i < total; ++i) {
        m_sources[std::size_t(i)].source = names[std::size_t(i)];
    }
    alGetError();
}

// Returns 0 on every failure: the file is not in the file list, cannot be opened, is larger than
// kMaxEffectBytes, or reads short. The extension comes from the file list, and the whole file is
// read into memory before upload.
std::uint32_t AudioHandler::loadSampleBuffer(const std::string& file) const {
    const std::string key = joinPath("Sounds", file);
    const std::string extension = m_fileList.find(key);
    if (extension.empty()) {
        LogHandler::log(LogHandler::Warning, kLogSource, "Sound file not in the file list: " + key);
        return 0;
    }
    const std::string path = joinPath("Audio", key) + "." + extension;
    const std::shared_ptr<SoundFile> sound = openSoundFile(path);
    ByteArray data;
    if (!sound || sound->dataSize() > kMaxEffectBytes ||
        sound->read(std::uint32_t(sound->dataSize()), false, data) != sound->dataSize()) {
        LogHandler::log(LogHandler::Warning, kLogSource, "Could not read sound file: " + path);
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, ALenum(sound->format()), data.get(), ALsizei(sound->dataSize()), ALsizei(sound->frequency()));
    // alGetError only clears the error state; the buffer name is returned whatever alBufferData
    // reported.
    alGetError();
    return buffer;
}

// Each distinct file name is decoded once, and a repeat takes the fileIndex of its first use.
// fileIndex counts from 1 and is assigned even when loading failed; such a file has no m_buffers
// entry, so playCue returns 0 for it.
void AudioHandler::loadSampleBuffers() {
    std::unordered_map<std::string, int> fileIndices;
    int nextFileIndex = 1;
    for (std::size_t c = 0; c < m_soundList.cues.size(); ++c) {
        AudioCue& cue = m_soundList.cues[c];
        CueEntry entry;
        entry.cue = c;
        for (std::size_t s = 0; s < cue.samples.size(); ++s) {
            AudioSample& sample = cue.samples[s];
            const auto seen = fileIndices.find(sample.file);
            if (seen != fileIndices.end()) {
                sample.fileIndex = seen->second;
            } else {
                const std::uint32_t buffer = loadSampleBuffer(sample.file);
                if (buffer != 0) {
                    m_buffers[sample.file] = buffer;
                }
                sample.fileIndex = nextFileIndex++;
                fileIndices.emplace(sample.file, sample.fileIndex);
            }
            entry.shuffle.add(int(s), sample.weight);
        }
        entry.shuffle.complete();
        // A later cue of the same name does not replace the first.
        m_cueTable.emplace(cue.name, std::move(entry));
    }
}

// Selection Random draws a uniform index, Shuffle draws from the cue's CueShuffle, and any other
// selection always plays sample 0.
std::uint32_t AudioHandler::playCue(const std::string& name, int loopMode, float pan, float volume, float pitch) {
    const auto found = m_cueTable.find(name);
    if (found == m_cueTable.end()) {
        return 0;
    }
    const AudioCue& cue = m_soundList.cues[found->second.cue];
    if (cue.samples.empty()) {
        return 0;
    }
    // Silent still plays, at zero gain, so the caller gets a live handle.
    if (m_silent) {
        volume = 0.0f;
    }
    int sampleIndex = 0;
    if (cue.selection == AudioCue::Random) {
        sampleIndex = int(m_randomizer->nextIndex(std::uint32_t(cue.samples.size())));
    } else if (cue.selection == AudioCue::Shuffle) {
        sampleIndex = found->second.shuffle.draw(*m_randomizer);
    }
    const AudioSample& sample = cue.samples[std::size_t(sampleIndex)];
    const auto buffer = m_buffers.find(sample.file);
    if (buffer == m_buffers.end()) {
        return 0;
    }
    const int index = chooseSource(cue.group);
    // Clears any errors left by chooseSource's state queries.
    alGetError();
    if (index < 0) {
        return 0;
    }
    AudioSource& source = m_sources[std::size_t(index)];
    // Ranges are accepted in either order: min 0.8 and max 0.6 draw from 0.6 to 0.8. gain leaves
    // out m_soundVolume so setSoundVolume can reapply it, and pitch keeps only the drawn value.
    source.volume = m_randomizer->nextFloatRange(std::min(sample.volumeMin, sample.volumeMax),
                                                 std::max(sample.volumeMin, sample.volumeMax));
    source.gain = source.volume * volume;
    source.pitch = m_randomizer->nextFloatRange(std::min(sample.pitchMin, sample.pitchMax),
                                                std::max(sample.pitchMin, sample.pitchMax));
    source.startTime = secondsSinceStart();
    ++source.playCount;
    source.cue = std::int32_t(found->second.cue);
    source.looping = loopMode == 1;

    // Stopping comes first because OpenAL rejects a new AL_BUFFER on a source that is playing or
    // paused.
    alSourceStop(source.source);
    alSourcef(source.source, AL_GAIN, m_soundVolume * source.gain);
    alSourcef(source.source, AL_PITCH, pitch * source.pitch);
    setPan(source.source, pan);
    alSourcei(source.source, AL_LOOPING, source.looping ? AL_TRUE : AL_FALSE);
    alSourcei(source.source, AL_BUFFER, ALint(buffer->second));
    alSourcePlay(source.source);
    alGetError();

    // Example: source 3 on its second sound gives 3 | 2 << 16 = 0x20003; sourceOf takes 3 from the
    // low bits and compares 2 with playCount.
    m_groupSlots[std::size_t(cue.group)].lastUsed = index;
    return std::uint32_t(index) | std::uint32_t(source.playCount) << 16;
}

// Takes the first source not playing, starting after lastUsed: first 4, count 3, lastUsed 5 gives
// the order 6, 4, 5. If all are busy it takes the earliest-started one-shot, else the earliest
// looping sound, or -1 for a notInterruptible group or a group of count 0.
int AudioHandler::chooseSource(std::int32_t group) {
    const int count = m_soundList.groups[std::size_t(group)].maxSimultaneousSounds;
    const GroupSlot& slot = m_groupSlots[std::size_t(group)];
    int oldestOnce = -1;
    int oldestLooping = -1;
    for (int i = 0; i < count; ++i) {
        // The search starts just after the last used source and wraps around the group.
        const int candidate = slot.first + (slot.lastUsed - slot.first + i + 1) % count;
        const AudioSource& source = m_sources[std::size_t(candidate)];
        ALint state = AL_STOPPED;
        alGetSourcei(source.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            return candidate;
        }
        int& oldest = source.looping ? oldestLooping : oldestOnce;
        if (oldest < 0 || source.startTime < m_sources[std::size_t(oldest)].startTime) {
            oldest = candidate;
        }
    }
    if (m_soundList.groups[std::size_t(group)].notInterruptible) {
        return -1;
    }
    return oldestOnce >= 0 ? oldestOnce : oldestLooping;
}

AudioSource* AudioHandler::sourceOf(std::uint32_t handle) {
    const std::size_t index = handle & 0xFFFFu;
    // Any later playCue on the source raises playCount and makes older handles stale, and an index
    // past the sources yields nullptr too.
    if (index >= m_sources.size() || m_sources[index].playCount != handle >> 16) {
        return nullptr;
    }
    return &m_sources[index];
}

void AudioHandler::setPitch(std::uint32_t handle, float factor) {
    if (AudioSource* source = sourceOf(handle)) {
        // factor replaces the pitch the caller gave playCue rather than multiplying with it.
        alSourcef(source->source, AL_PITCH, source->pitch * factor);
        alGetError();
    }
}

void AudioHandler::setVolumeAndPan(std::uint32_t handle, float pan, float volume) {
    if (AudioSource* source = sourceOf(handle)) {
        // The stored gain changes too, so a later setSoundVolume keeps this volume.
        source->gain = source->volume * volume;
        alSourcef(source->source, AL_GAIN, source->gain * m_soundVolume);
        setPan(source->source, pan);
        alGetError();
    }
}

void AudioHandler::stop(std::uint32_t handle) {
    if (AudioSource* source = sourceOf(handle)) {
        alSourceStop(source->source);
        source->looping = false;
        alGetError();
    }
}

void AudioHandler::stopAll() {
    for (AudioSource& source : m_sources) {
        alSourceStop(source.source);
        alGetError();
        source.looping = false;
    }
}

void AudioHandler::setSoundVolume(float volume) {
    // The float comparison is exact; only a real change reapplies the gains and fires
    // soundVolumeChanged.
    if (volume == m_soundVolume) {
        return;
    }
    m_soundVolume = volume;
    for (const AudioSource& source : m_sources) {
        alSourcef(source.source, AL_GAIN, source.gain * volume);
    }
    alGetError();
    soundVolumeChanged.fireNoArgs();
}

// Music.

bool AudioHandler::isMusicPlaying() const { return m_musicPlayer && m_musicPlayer->isPlaying(); }

// With fade > 0 while music plays, the current track keeps fading out and the new one waits in
// m_queuedTrack for updateMusic.
void AudioHandler::playMusic(const std::string& track, float fade) {
    if (!isMusicPlaying()) {
        setMusicTrack(track);
        startMusic(PlayLooping, fade);
        return;
    }
    if (fade > 0.0f) {
        // The new track starts when this fade-out ends (updateMusic).
        m_fadeOutLength = m_fadeOutLeft = fade;
        m_queuedTrack = track;
        m_queuedFade = fade;
        m_queuedMode = PlayLooping;
        return;
    }
    // No fade: switch now. The stop makes the same track start again from the beginning.
    m_musicPlayer->postCommand(StopMusic);
    m_queuedTrack.clear();
    setMusicTrack(track);
    startMusic(PlayLooping, fade);
}

// Clearing the queue makes a fade-out already running end with a stop and no new track.
void AudioHandler::stopMusic(float fade) {
    if (fade > 0.0f) {
        m_fadeOutLength = m_fadeOutLeft = fade;
    } else {
        m_musicPlayer->postCommand(StopMusic);
    }
    m_queuedTrack.clear();
}

void AudioHandler::setMusicTrack(const std::string& track) {
    if (track == m_currentTrack) {
        return;
    }
    m_musicPlayer->setTrack(track);
    m_currentTrack = track;
}

void AudioHandler::startMusic(int mode, float fade) {
    // The fade-out is zeroed so musicGain does not scale the new track by a stale fade; with fade
    // 0 the track starts at full gain, and every mode but PlayLooping plays once.
    m_fadeOutLeft = 0.0f;
    m_fadeInLength = m_fadeInLeft = fade;
    updateMusicGain();
    m_musicPlayer->postCommand(mode == PlayLooping ? PlayLooping : PlayOnce);
}

void AudioHandler::updateMusic(float dt) {
    // Example: fade 2 with dt 0.5 leaves 1.5, for a gain factor of 0.75. The end value -1 is
    // neither counted down again nor applied by musicGain.
    if (m_fadeOutLeft > 0.0f) {
        m_fadeOutLeft -= dt;
        // A fade-out that lands on 0 exactly has ended too: at 0 nothing would count it
        // down any further.
        if (m_fadeOutLeft <= 0.0f) {
            m_fadeOutLeft = -1.0f;
            // The queued track is taken out first, so the queue is empty whether or not a track
            // follows.
            const std::string next = std::exchange(m_queuedTrack, std::string());
            m_musicPlayer->postCommand(StopMusic);
            if (!next.empty()) {
                // A different track replaces the command queue, stop included; the same
                // one stops and starts again from the beginning.
                setMusicTrack(next);
                startMusic(m_queuedMode, m_queuedFade);
            }
        }
    }
    if (m_fadeInLeft > 0.0f) {
        // The clamp at 0 makes the fade-in factor end at exactly 1.
        m_fadeInLeft = std::max(m_fadeInLeft - dt, 0.0f);
    }
    // Runs every step, even with no fade, so the gain follows volume, silent and focus changes.
    updateMusicGain();
    m_musicPlayer->requestUpdate();
}

// Fade-in example: length 2 with 0.5 left gives 1 - 0.25 = 0.75; a fade-out started during a
// fade-in multiplies with it.
float AudioHandler::musicGain() const {
    if (m_silent || m_focusLost) {
        return 0.0f;
    }
    float factor = 1.0f;
    if (m_fadeOutLeft > 0.0f && m_fadeOutLength > 0.0f) {
        factor = m_fadeOutLeft / m_fadeOutLength;
    }
    if (m_fadeInLeft > 0.0f && m_fadeInLength > 0.0f) {
        factor *= 1.0f - m_fadeInLeft / m_fadeInLength;
    }
    return factor * m_musicFactor * m_musicVolume;
}

void AudioHandler::updateMusicGain() {
    // The null check lets the volume setters run before init has created the player.
    if (m_musicPlayer) {
        m_musicPlayer->setGain(musicGain());
    }
}

void AudioHandler::setMusicVolume(float volume) {
    m_musicVolume = volume;
    updateMusicGain();
    musicVolumeChanged.fireNoArgs();
}

void AudioHandler::setMusicFactor(float factor) {
    m_musicFactor = factor;
    updateMusicGain();
    musicVolumeChanged.fireNoArgs();
}

} // namespace zor
