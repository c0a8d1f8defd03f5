/*
 * Finds the optional audio library once and hands out outputs and decoders made by its two factory
 * functions. output() and decoder() return lazy wrappers, so the library is looked for only when a
 * sound is first wanted. loadOutput and loadDecoder do the real making and give null when the
 * library or its symbols are missing.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/LazyAudioFileDecoder.h"
#include "platform/audio/LazyAudioOutput.h"
#include "platform/modules/ModuleLibrary.h"

namespace {

using NewOutput = AudioOutput *(*)(int use, const char *streamName);
using NewDecoder = AudioFileDecoder *(*)();

struct Loaded
{
    QString path;
    NewOutput newOutput = nullptr;
    NewDecoder newDecoder = nullptr;
};

// Looked for once, when a sound is first wanted.
const Loaded &module()
{
    // A function-local static is initialized once, even when several threads ask at the same time;
    // a failed load leaves both factories null and the path empty.
    static const Loaded loaded = [] {
        const auto found = ModuleLibrary::load(QStringLiteral("libquillmere_audio.so"),
                                               {"quillmere_new_audio_output", "quillmere_new_audio_file_decoder"},
                                               "audio", "sounds stay silent");
        if (!found)
            return Loaded{};
        // The symbols come back in the order asked for: the output maker first, the decoder maker
        // second.
        return Loaded{found->path, reinterpret_cast<NewOutput>(found->symbols.at(0)),
                      reinterpret_cast<NewDecoder>(found->symbols.at(1))};
    }();
    return loaded;
}

} // namespace

namespace AudioModule {

std::unique_ptr<AudioOutput> output(AudioUse use, const QString &streamName)
{
    // Use and stream name are captured by value, since the output may be made long after this call
    // returns.
    return std::make_unique<LazyAudioOutput>([use, streamName] { return loadOutput(use, streamName); });
}

std::unique_ptr<AudioFileDecoder> decoder()
{
    return std::make_unique<LazyAudioFileDecoder>(&loadDecoder);
}

std::unique_ptr<AudioOutput> loadOutput(AudioUse use, const QString &streamName)
{
    const Loaded &m = module();
    // The UTF-8 buffer is a temporary that lasts only to the end of this statement; the factory's
    // result is owned by the unique_ptr.
    return m.newOutput ? std::unique_ptr<AudioOutput>(m.newOutput(int(use), streamName.toUtf8().constData())) : nullptr;
}

std::unique_ptr<AudioFileDecoder> loadDecoder()
{
    const Loaded &m = module();
    return m.newDecoder ? std::unique_ptr<AudioFileDecoder>(m.newDecoder()) : nullptr;
}

QString loadedFrom()
{
    return module().path;
}

} // namespace AudioModule
