// FormPlot: what the scan plot classes share: reading the feature and its points from the agent's
// calculation object, choosing the magnification, drawing the plot in one of three forms, and
// writing the picture file the report loads.
#pragma once

#include <string>
#include <vector>

#include "agent/FeatureCalculation.h"
#include "agent/ScanPlot.h"
#include "platform/automation/Dispatchable.h"

namespace quillmet {

class Canvas;

// Where a point lies on the plot and how far it is off the fitted form.
struct PlotSample {
    double where = 0;   // polar: angle in degrees; profile: distance along; area: first coordinate
    double across = 0;  // area: second coordinate
    double deviation = 0;
    int group = 0;  // the level or slice the point belongs to
};

struct PlotShape {
    enum class Style { Polar, Profile, Area };
    Style style = Style::Polar;
    std::vector<PlotSample> samples;
    double size = 0;      // polar: radius; profile: length; area: width (or diameter when round)
    double size2 = 0;     // area: depth
    double arcStart = 0;  // polar: the nominal arc drawn, degrees
    double arcSpan = 360;
    bool round = false;  // area: a round face
};

class FormPlot : public Dispatchable, public ScanPlot {
public:
    void Plot(const ObjectRef& agent, const ObjectRef& picture, bool& plotFlag, double& magnification,
              std::string* text, std::string& dataKind, double& extent) override;
    const DispatchTable* Table() const override;

    // The magnification that shows the largest deviation at a quarter of the feature's drawn size,
    // rounded down to 1, 2 or 5 times a power of ten; 1 without deviations.
    static double ChooseMagnification(double featureSize, double largestDeviation);

protected:
    // "Grivane.PlotCircle" and the like.
    virtual const char* ClassId() const = 0;
    // The class's name in the dispatch table ("PlotCircle").
    virtual const char* ClassName() const = 0;
    // Circles and lines take a text before the data kind.
    virtual bool TakesText() const { return false; }
    // The plot of the feature; no samples when the feature lacks what the plot needs.
    virtual PlotShape Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                            const std::string* text) const = 0;

private:
    void Draw(Canvas& canvas, const PlotShape& shape, double magnification, const std::string& caption) const;
};

// The points of the calculation object, in the order taken.
std::vector<FeatureVector> PointsOf(const FeatureCalculation& feature);

// The points a plot of the data kind draws: the host's scan data for "SCANDATA" and "FLTRDATA"
// when the agent's core data object has any, else the calculation object's points.
std::vector<FeatureVector> PlottedPoints(Dispatchable& agent, const FeatureCalculation& feature,
                                         const std::string& dataKind);

// Deviations made relative to their mean: the form, without the size the probe's radius adds.
void RemoveMean(std::vector<PlotSample>& samples);

// Registers "Grivane.PlotCircle", "…PlotEllipse", "…PlotLine", "…PlotPlane", "…PlotCone",
// "…PlotCylinder" and "…PlotSphere".
void RegisterScanPlots();

}  // namespace quillmet
