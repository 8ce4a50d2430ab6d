#pragma once
// TRect: a rectangle of the canvas in pixels (x to the right, y down), right and bottom excluded,
// as the graph area, the chart columns and the canvas's clipping give it.

struct TRect {
    int left, top, right, bottom;
    bool operator==(const TRect&) const = default;
};
