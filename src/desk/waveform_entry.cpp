// The one entry of the module oberton-waveform.so: the waveform window, made for the desk.
#include "desk/waveform_window.h"

extern "C" Q_DECL_EXPORT AnalysisWindow* oberton_waveform_window(int version, char decimal_separator) {
    if (version != waveform_window_version) return nullptr;
    return new WaveformWindow(decimal_separator);
}
