#include <gtest/gtest.h>

#include "waveform/waveform.h"
