// FeatureSamples: one measured feature of every type, with its surface and material.
#include "tests/components/FeatureSamples.h"

#include <algorithm>
#include <stdexcept>

namespace quillmet::test {
namespace {

// Distance from p to the line through axisPoint along axis: w minus its component along the axis,
// which assumes a unit axis. Example: p (20, 20, -5), axisPoint (10, 20, -5), axis +z gives w (10,
// 0, 0), nothing along z, distance 10.
double RadialDistance(const Vec& p, const Vec& axisPoint, const Vec& axis) {
    Vec w = p - axisPoint;
    return (w - w.dot(axis) * axis).norm();
}

}  // namespace

// Each sample holds the touched points, a setter for the nominal fields, a distance from its
// surface that is zero on it, and a test for lying inside the block's material.
std::vector<FeatureSample> MeasuredSamples() {
    std::vector<FeatureSample> samples;

    // A bore of 20 at (10, 20), measured at z -5, in a block whose top is z 0.
    {
        // The four points lie on radius 10 at z -5; the surface distance adds the radial error to
        // the height error, and material is below the top face and outside the bore.
        FeatureSample s{"bore in the top face", featureType::kCircle, "XY", "INT"};
        Vec c(10, 20, -5);
        for (double a : {10.0, 100.0, 200.0, 290.0}) s.points.push_back(c + Polar(10, a, 0));
        s.programCopies = [c](FeatureCalculation& f) {
            f.SetFirstPosition(c.x(), c.y(), c.z());
            f.SetDiameter(20);
            f.SetDirectionVector(0, 0, -1);
        };
        s.surfaceDistance = [c](const Vec& p) {
            return std::abs(RadialDistance(p, c, Vec::UnitZ()) - 10) + std::abs(p.z() - c.z());
        };
        s.inMaterial = [c](const Vec& p) { return p.z() < 0 && RadialDistance(p, c, Vec::UnitZ()) > 10; };
        samples.push_back(s);
    }
    // A boss of 30 at (-40, 0), 20 high on the top face, measured at z 10 over a quarter.
    {
        // The angles 5° to 80° cover only a quarter of the boss; material is the block below z 0
        // or the boss up to z 20 inside radius 15.
        FeatureSample s{"partial boss", featureType::kCircle, "XY", "EXT"};
        Vec c(-40, 0, 10);
        for (double a : {5.0, 30.0, 55.0, 80.0}) s.points.push_back(c + Polar(15, a, 0));
        s.programCopies = [c](FeatureCalculation& f) {
            f.SetFirstPosition(c.x(), c.y(), c.z());
            f.SetDiameter(30);
            f.SetDirectionVector(0, 0, 1);
        };
        s.surfaceDistance = [c](const Vec& p) {
            return std::abs(RadialDistance(p, c, Vec::UnitZ()) - 15) + std::abs(p.z() - c.z());
        };
        s.inMaterial = [c](const Vec& p) {
            return p.z() < 0 || (p.z() < 20 && RadialDistance(p, c, Vec::UnitZ()) < 15);
        };
        samples.push_back(s);
    }
    // A stud of 12 at (30, -30), 15 high on the top face, measured with three points at z 8.
    {
        // Three points, 120° apart, are the fewest that fix a circle.
        FeatureSample s{"stud", featureType::kCircle, "XY", "EXT"};
        Vec c(30, -30, 8);
        for (double a : {90.0, 210.0, 330.0}) s.points.push_back(c + Polar(6, a, 0));
        s.programCopies = [c](FeatureCalculation& f) {
            f.SetFirstPosition(c.x(), c.y(), c.z());
            f.SetDiameter(12);
            f.SetDirectionVector(0, 0, 1);
        };
        s.surfaceDistance = [c](const Vec& p) {
            return std::abs(RadialDistance(p, c, Vec::UnitZ()) - 6) + std::abs(p.z() - c.z());
        };
        s.inMaterial = [c](const Vec& p) {
            return p.z() < 0 || (p.z() < 15 && RadialDistance(p, c, Vec::UnitZ()) < 6);
        };
        samples.push_back(s);
    }
    // The left face of the block (x = -100), a line along y at z -10.
    {
        // All three points lie on x -100 at z -10; the surface distance adds the errors in x and z
        // from that line.
        FeatureSample s{"edge line on a side face", featureType::kLine, "XY", "-x"};
        for (double y : {-30.0, -5.0, 20.0}) s.points.push_back(Vec(-100, y, -10));
        s.programCopies = [](FeatureCalculation& f) {
            f.SetSecondPosition(-100, -5, 0);
            f.SetDirectionVector(0, -1, 0);
        };
        s.surfaceDistance = [](const Vec& p) { return std::abs(p.x() + 100) + std::abs(p.z() + 10); };
        s.inMaterial = [](const Vec& p) { return p.x() > -100 && p.z() < 0; };
        samples.push_back(s);
    }
    // The top face, z 0, touched over 60 × 40.
    {
        // The first position (43.75, 50, 0) is the mean of the four points: x (20 + 80 + 50 + 25)
        // / 4 and y (30 + 35 + 70 + 65) / 4.
        FeatureSample s{"top face", featureType::kPlane, "XY", "+z"};
        for (Vec p : {Vec(20, 30, 0), Vec(80, 35, 0), Vec(50, 70, 0), Vec(25, 65, 0)}) s.points.push_back(p);
        s.programCopies = [](FeatureCalculation& f) {
            f.SetFirstPosition(43.75, 50, 0);
            f.SetDirectionVector(0, 0, -1);
        };
        s.surfaceDistance = [](const Vec& p) { return std::abs(p.z()); };
        s.inMaterial = [](const Vec& p) { return p.z() < 0; };
        samples.push_back(s);
    }
    // The ring face round a bore, between diameters 24 and 40 about (60, -60, 0).
    {
        FeatureSample s{"ring face", featureType::kCircularPlane, "XY", "+z"};
        Vec c(60, -60, 0);
        // The point at 0° lies on the outer edge, radius 20 of diameter 40, and the other two on
        // the inner edge, radius 12 of diameter 24.
        for (double a : {0.0, 120.0, 240.0}) s.points.push_back(c + Polar(a == 0 ? 20 : 12, a, 0));
        s.programCopies = [](FeatureCalculation& f) {
            f.SetFirstPosition(61, -60, 0);
            f.SetDirectionVector(0, 0, 1);
        };
        s.surfaceDistance = [](const Vec& p) { return std::abs(p.z()); };
        s.inMaterial = [](const Vec& p) { return p.z() < 0; };
        samples.push_back(s);
    }
    // A bore of 30 at (50, 40), between z -25 and -5; the host reports its axis downwards.
    {
        FeatureSample s{"cylinder bore", featureType::kCylinder, "XY", "INT"};
        Vec c(50, 40, 0);
        for (auto [a, z] : {std::pair{0.0, -5.0}, {120.0, -5.0}, {240.0, -5.0}, {60.0, -25.0}, {180.0, -25.0}}) {
            s.points.push_back(c + Polar(15, a, z));
        }
        s.programCopies = [](FeatureCalculation& f) {
            // Its z of -13 is the mean height of the five points, (3 × -5 + 2 × -25) / 5; the
            // surface distance is only radial, so the bore has no bottom or top in it.
            f.SetSecondPosition(50, 40, -13);
            f.SetDiameter(30);
            f.SetDirectionVector(0, 0, -1);
        };
        s.surfaceDistance = [c](const Vec& p) { return std::abs(RadialDistance(p, c, Vec::UnitZ()) - 15); };
        s.inMaterial = [c](const Vec& p) { return p.z() < 0 && RadialDistance(p, c, Vec::UnitZ()) > 15; };
        samples.push_back(s);
    }
    // A countersink: radius 10 at the top (z 0), 5 at z -5, about (-60, -60).
    {
        FeatureSample s{"conical bore", featureType::kCone, "XY", "INT"};
        Vec c(-60, -60, 0);
        for (auto [a, z] :
             {std::pair{0.0, -1.0}, {120.0, -1.0}, {240.0, -1.0}, {60.0, -4.0}, {180.0, -4.0}, {300.0, -4.0}}) {
            // The radius is 10 + z, so 9 at z -1 and 6 at z -4: the wall falls one in one.
            s.points.push_back(c + Polar(10 + z, a, z));
        }
        s.programCopies = [](FeatureCalculation& f) {
            // The second position sits at z -10, where the radius 10 + z reaches 0.
            f.SetSecondPosition(-60, -60, -10);
            f.SetOffset(90);
            f.SetDirectionVector(0, 0, 1);
        };
        s.surfaceDistance = [c](const Vec& p) {
            // On a wall at 45° a radial error r gives a distance of r / √2 from the wall.
            return std::abs(RadialDistance(p, c, Vec::UnitZ()) - (10 + p.z())) / std::sqrt(2.0);
        };
        s.inMaterial = [c](const Vec& p) { return p.z() < 0 && RadialDistance(p, c, Vec::UnitZ()) > 10 + p.z(); };
        samples.push_back(s);
    }
    // An elliptic pocket, semi-axes 20 and 10, the major one at 30°, about (0, -80, -3).
    {
        FeatureSample s{"elliptic pocket", featureType::kEllipse, "XY", "INT"};
        Vec c(0, -80, -3);
        Vec major = Polar(1, 30, 0);
        Vec minor = Polar(1, 120, 0);
        for (double t : {0.0, 70.0, 140.0, 210.0, 280.0}) {
            // The parameter t is listed in degrees; std::cos and std::sin take radians.
            double r = t * std::numbers::pi / 180;
            s.points.push_back(c + 20 * std::cos(r) * major + 10 * std::sin(r) * minor);
        }
        s.programCopies = [c](FeatureCalculation& f) {
            f.SetFirstPosition(c.x(), c.y(), c.z());
            // The diameters are twice the semi-axes 20 and 10.
            f.SetDiameter(40);
            f.SetDiameter2(20);
            f.SetOffset(-60);  // the host measures its angle from another reference
        };
        s.surfaceDistance = [c, major, minor](const Vec& p) {
            Vec w = p - c;
            double x = w.dot(major) / 20, y = w.dot(minor) / 10;
            // Scaling each axis by its semi-axis makes the ellipse the unit circle, so this is
            // zero on the wall; the height above or below -3 is added on.
            return std::abs(std::sqrt(x * x + y * y) - 1) * 10 + std::abs(w.z());
        };
        s.inMaterial = [c, major, minor](const Vec& p) {
            Vec w = p - c;
            double x = w.dot(major) / 20, y = w.dot(minor) / 10;
            return p.z() < 0 && x * x + y * y > 1;
        };
        samples.push_back(s);
    }
    // A ball of 25 on a stem at (100, 100, 40); the stem below it.
    {
        FeatureSample s{"ball", featureType::kSphere, "XY", "EXT"};
        Vec c(100, 100, 40);
        s.points.push_back(c + Vec(0, 0, 12.5));
        for (double a : {0.0, 120.0, 240.0})
            s.points.push_back(c + Polar(12.5 * std::cos(0.2), a, 12.5 * std::sin(0.2)));
        s.programCopies = [c](FeatureCalculation& f) {
            f.SetFirstPosition(c.x(), c.y(), c.z());
            f.SetDiameter(25);
        };
        s.surfaceDistance = [c](const Vec& p) { return std::abs((p - c).norm() - 12.5); };
        s.inMaterial = [c](const Vec& p) {
            // The stem, radius 4 and below the centre, counts as material as well as the ball
            // itself.
            return (p - c).norm() < 12.5 || (p.z() < c.z() && RadialDistance(p, c, Vec::UnitZ()) < 4);
        };
        samples.push_back(s);
    }
    // A counterbore: 30 from z 0 to -10, 16 below it, about (-20, 60).
    {
        FeatureSample s{"counterbore", featureType::kStepCylinder, "XY", "INT"};
        Vec c(-20, 60, 0);
        // Three points on the wide step at z -5, radius 15, and three on the narrow one at z -15,
        // radius 8; the step between them lies at z -10.
        for (double a : {0.0, 120.0, 240.0}) s.points.push_back(c + Polar(15, a, -5));
        for (double a : {60.0, 180.0, 300.0}) s.points.push_back(c + Polar(8, a, -15));
        s.programCopies = [](FeatureCalculation& f) {
            f.SetFirstPosition(-20, 60, -2);
            f.SetDiameter(30);
            f.SetDirectionVector(0, 0, 1);
            f.SetThirdPosition(-20, 60, -20);
            f.SetDiameter2(16);
        };
        s.surfaceDistance = [c](const Vec& p) {
            double r = RadialDistance(p, c, Vec::UnitZ());
            return p.z() > -10 ? std::abs(r - 15) : std::abs(r - 8);
        };
        s.inMaterial = [c](const Vec& p) {
            double r = RadialDistance(p, c, Vec::UnitZ());
            return p.z() < 0 && (p.z() > -10 ? r > 15 : r > 8);
        };
        samples.push_back(s);
    }
    // A slot 12 wide along x, centre line y 90, from x -60 to -20, 8 deep.
    {
        FeatureSample s{"slot", featureType::kWidth, "XY", "INT"};
        // Two points on the wall at y 96 and one on the wall at y 84, which makes the width 12
        // about y 90.
        for (Vec p : {Vec(-55, 96, -4), Vec(-25, 96, -4), Vec(-40, 84, -4)}) s.points.push_back(p);
        s.programCopies = [](FeatureCalculation& f) {
            f.SetSecondPosition(-40, 90, -4);
            f.SetDirectionVector(0, 1, 0);
            f.SetDiameter(12);
        };
        s.surfaceDistance = [](const Vec& p) { return std::abs(std::abs(p.y() - 90) - 6) + std::abs(p.z() + 4); };
        // Material lies outside the walls or under the floor at z -8.
        s.inMaterial = [](const Vec& p) { return p.z() < 0 && (std::abs(p.y() - 90) > 6 || p.z() < -8); };
        samples.push_back(s);
    }
    // Three steps of the top face at z 0, -5 and -12.
    {
        FeatureSample s{"offset plane", featureType::kOffsetPlane, "XY", "+z"};
        for (Vec p : {Vec(-80, -20, 0), Vec(-70, 10, -5), Vec(-60, -30, -12)}) s.points.push_back(p);
        s.programCopies = [](FeatureCalculation& f) { f.SetDirectionVector(0, 0, 1); };
        s.surfaceDistance = [](const Vec& p) {
            // Each point counts against the nearest of the three levels.
            return std::min({std::abs(p.z()), std::abs(p.z() + 5), std::abs(p.z() + 12)});
        };
        // The steps: z 0 left of x -75, -5 up to x -65, -12 beyond.
        s.inMaterial = [](const Vec& p) { return p.z() < (p.x() < -75 ? 0 : p.x() < -65 ? -5 : -12); };
        samples.push_back(s);
    }
    // A point on the top face.
    {
        FeatureSample s{"point on the top face", featureType::kPoint, "XY", "0,0,npr"};
        s.points.push_back(Vec(70, 10, 0));
        s.programCopies = [](FeatureCalculation& f) { f.SetFirstPosition(70, 10, 0); };
        s.surfaceDistance = [](const Vec& p) { return std::abs(p.z()); };
        s.inMaterial = [](const Vec& p) { return p.z() < 0; };
        samples.push_back(s);
    }
    // A radial point inside a bore of 100 about the origin, at 53.13°.
    {
        FeatureSample s{"radial point in a bore", featureType::kRadialPoint, "XY", "rpr"};
        // (30, 40) lies at radius 50, √(30² + 40²), the wall of the bore of 100.
        s.points.push_back(Vec(30, 40, -2));
        s.programCopies = [](FeatureCalculation& f) { f.SetFirstPosition(30, 40, -2); };
        s.surfaceDistance = [](const Vec& p) { return std::abs(Vec(p.x(), p.y(), 0).norm() - 50); };
        s.inMaterial = [](const Vec& p) { return p.z() < 0 && Vec(p.x(), p.y(), 0).norm() > 50; };
        samples.push_back(s);
    }
    return samples;
}

// The samples are built once, on the first call, and kept for the rest of the run, so the
// reference stays valid; the first sample with the description wins, and an unknown one throws.
const FeatureSample& SampleNamed(const std::string& description) {
    static const std::vector<FeatureSample> samples = MeasuredSamples();
    for (const auto& sample : samples) {
        if (sample.description == description) return sample;
    }
    throw std::runtime_error("no sample " + description);
}

}  // namespace quillmet::test
