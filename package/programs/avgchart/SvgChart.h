#pragma once

#include "ChartSeries.h"
#include "formats/ByteSink.h"

namespace mibo::avgchart {

// The chart of the console as an SVG picture: the axes with their ticks and titles, one
// polyline per line with a circle at each mean, and a legend of short strokes on the right.
void writeSvgChart(formats::ByteSink& sink, const ChartSeries& series);

}  // namespace mibo::avgchart
