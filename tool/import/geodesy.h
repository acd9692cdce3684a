#ifndef TOOL_IMPORT_GEODESY_H_
#define TOOL_IMPORT_GEODESY_H_

#include "tool/import/osm_data.h"

namespace scenario {

// The length in metres of the shortest line on the WGS 84 ellipsoid
// between two places, by Vincenty's inverse formula: to a fraction of a
// millimetre for the lengths of a railway's segments. Two places nearly
// opposite on the globe, where it does not settle, take the sphere's.
double EllipsoidalDistance(const OsmLocation& a, const OsmLocation& b);

// Degrees east from one longitude to another the short way, from -180 up
// to 180: a line across the 180th meridian goes a few metres east, not
// round the globe west.
double DegreesEast(double from_lon, double to_lon);
// A longitude brought back into -180 up to 180.
double WrappedLongitude(double lon);

}  // namespace scenario

#endif  // TOOL_IMPORT_GEODESY_H_
