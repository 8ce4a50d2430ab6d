// The module oberton-sound: SoundOutput over Qt Multimedia's audio sink, the samples pushed from
// a buffer in memory.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include "sound/sound_output.h"

namespace {

class QtSoundOutput : public SoundOutput {
public:
    std::string device_name() const override {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        return device.isNull() ? std::string() : device.description().toStdString();
    }

    bool play(std::vector<float> samples, int rate) override {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return false;
        QAudioFormat format;
        format.setSampleRate(rate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Float);
        if (!device.isFormatSupported(format)) return false;
        sink_ = new QAudioSink(device, format);
        // The samples go with the sink: a buffer of its own, its child.
        auto* buffer = new QBuffer(sink_);
        buffer->setData(QByteArray(reinterpret_cast<const char*>(samples.data()),
                                   static_cast<qsizetype>(samples.size() * sizeof(float))));
        buffer->open(QIODevice::ReadOnly);
        QObject::connect(sink_, &QAudioSink::stateChanged, sink_, [this](QAudio::State state) {
            // Told once the sink has returned: the listener may stop and play again.
            if (state == QAudio::IdleState || state == QAudio::StoppedState)
                QMetaObject::invokeMethod(
                    sink_, [this] { finish(); }, Qt::QueuedConnection);
        });
        sink_->start(buffer);
        if (sink_->error() == QAudio::NoError) return true;
        stop();
        return false;
    }

    void stop() override {
        if (sink_ == nullptr) return;
        sink_->disconnect();
        sink_->stop();
        // Deleted once the event that may be calling it is over.
        sink_->deleteLater();
        sink_ = nullptr;
        if (stopped) stopped();
    }

    bool playing() const override { return sink_ != nullptr; }

    ~QtSoundOutput() override {
        stopped = nullptr;
        stop();
    }

    QtSoundOutput() = default;
    QtSoundOutput(const QtSoundOutput&) = delete;
    QtSoundOutput& operator=(const QtSoundOutput&) = delete;

private:
    void finish() {
        if (sink_ != nullptr && sink_->state() != QAudio::ActiveState) stop();
    }

    QAudioSink* sink_ = nullptr;  // while playing
};

}  // namespace

extern "C" Q_DECL_EXPORT SoundOutput* oberton_sound_output(int version) {
    if (version != sound_output_version) return nullptr;
    return new QtSoundOutput;
}
