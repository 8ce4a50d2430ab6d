// The module oberton-sound: SoundOutput over Qt Multimedia's audio sink, the samples pushed from
// a buffer in memory.
#include <memory>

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
        bytes_ = QByteArray(reinterpret_cast<const char*>(samples.data()),
                            static_cast<qsizetype>(samples.size() * sizeof(float)));
        buffer_ = std::make_unique<QBuffer>(&bytes_);
        buffer_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, format);
        QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(), [this](QAudio::State state) {
            if (state == QAudio::IdleState || state == QAudio::StoppedState) {
                // Told once the sink has returned: the listener may stop and play again.
                QMetaObject::invokeMethod(
                    sink_.get(), [this] { finish(); }, Qt::QueuedConnection);
            }
        });
        sink_->start(buffer_.get());
        return sink_->error() == QAudio::NoError;
    }

    void stop() override {
        if (!sink_) return;
        sink_->disconnect();
        sink_->stop();
        sink_.reset();
        buffer_.reset();
        if (stopped) stopped();
    }

    bool playing() const override { return sink_ != nullptr; }

    ~QtSoundOutput() override {
        if (sink_) sink_->disconnect();
    }

private:
    void finish() {
        if (sink_ && sink_->state() != QAudio::ActiveState) stop();
    }

    QByteArray bytes_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace

extern "C" Q_DECL_EXPORT SoundOutput* oberton_sound_output(int version) {
    if (version != sound_output_version) return nullptr;
    return new QtSoundOutput;
}
