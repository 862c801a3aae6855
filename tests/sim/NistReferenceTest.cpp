// The plane and sphere fits against the published least-squares reference sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "sim/fit/LeastSquares.h"

namespace quillmet::sim {
namespace {

namespace fs = std::filesystem;

fs::path ReferenceFolder() {
    // The reference data sits beside the repository's shared folder.
    const char* source = std::getenv("QUILLMET_SOURCE_DIR");
    // The QUILLMET_SOURCE_DIR environment variable takes precedence; otherwise the search starts
    // from the working directory.
    fs::path root = source ? fs::path(source) : fs::current_path();
    // Walks up towards the root, trying at each level both p/shared/reference/nist-l2 and the same
    // path one level higher.
    for (fs::path p = root; !p.empty(); p = p.parent_path()) {
        fs::path candidate = p / "shared" / "reference" / "nist-l2";
        if (fs::exists(candidate)) return candidate;
        candidate = p / ".." / "shared" / "reference" / "nist-l2";
        if (fs::exists(candidate)) return fs::canonical(candidate);
        // At the filesystem root parent_path() returns the same path, so without this break the
        // loop would not end.
        if (p == p.parent_path()) break;
    }
    // Returned without checking that it exists; directory_iterator in Sets throws if it does not.
    return "/work/shared/reference/nist-l2";
}

// Reads a count followed by that many x y z triples. A short or malformed file clears the stream
// and fails the EXPECT_TRUE, while the vector keeps its full count.
std::vector<Vec3> ReadPoints(const fs::path& file) {
    std::ifstream in(file);
    size_t count = 0;
    in >> count;
    std::vector<Vec3> points(count);
    for (Vec3& p : points) in >> p.x() >> p.y() >> p.z();
    EXPECT_TRUE(in) << file;
    return points;
}

// One number per non-blank line; std::stod throws on a line that does not start with a number.
std::vector<double> ReadNumbers(const fs::path& file) {
    std::ifstream in(file);
    std::vector<double> numbers;
    std::string line;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) numbers.push_back(std::stod(line));
    return numbers;
}

std::vector<fs::path> Sets(const std::string& folder) {
    std::vector<fs::path> sets;
    for (const auto& entry : fs::directory_iterator(ReferenceFolder() / folder))
        if (entry.path().extension() == ".ds") sets.push_back(entry.path());
    // Sorted so the sets run in the same order on every file system.
    std::sort(sets.begin(), sets.end());
    return sets;
}

constexpr double kLength = 1e-7;  // mm
constexpr double kAngle = 1e-9;   // rad

TEST(NistReferenceTest, EveryPlaneSetAgreesWithItsReference) {
    auto sets = Sets("Plane");
    ASSERT_FALSE(sets.empty()) << "no reference sets under " << ReferenceFolder();
    for (const fs::path& set : sets) {
        SCOPED_TRACE(set.filename().string());
        auto points = ReadPoints(set);
        auto reference = ReadNumbers(fs::path(set).replace_extension(".fit"));
        // A plane reference is a point followed by a normal; the normal is normalized before use
        // because its length is not assumed.
        ASSERT_EQ(reference.size(), 6u);
        Vec3 refPoint(reference[0], reference[1], reference[2]);
        Vec3 refNormal = Vec3(reference[3], reference[4], reference[5]).normalized();
        PlaneFit fit = LeastSquares::FitPlane(points);
        // Normals agree up to their sign; the planes' distance is measured along the normal.
        double angle = std::atan2(fit.normal.cross(refNormal).norm(), std::abs(fit.normal.dot(refNormal)));
        EXPECT_LE(angle, kAngle);
        // Distance between the planes measured along the reference normal, so points anywhere on
        // the same plane agree.
        EXPECT_LE(std::abs(refNormal.dot(fit.point - refPoint)), kLength);
    }
}

TEST(NistReferenceTest, EverySphereSetAgreesWithItsReference) {
    auto sets = Sets("Sphere");
    ASSERT_FALSE(sets.empty());
    for (const fs::path& set : sets) {
        SCOPED_TRACE(set.filename().string());
        auto points = ReadPoints(set);
        auto reference = ReadNumbers(fs::path(set).replace_extension(".fit"));
        ASSERT_EQ(reference.size(), 4u);
        SphereFit fit = LeastSquares::FitSphere(points);
        EXPECT_LE((fit.centre - Vec3(reference[0], reference[1], reference[2])).norm(), kLength);
        // The fourth reference number is compared against twice the fitted radius.
        EXPECT_LE(std::abs(2 * fit.radius - reference[3]), kLength);
    }
}

}  // namespace
}  // namespace quillmet::sim
