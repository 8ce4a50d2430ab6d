#include "waveform/waveform.h"
