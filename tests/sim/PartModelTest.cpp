// The part model: touches land on the nominal surface with its normal as the probe vector, on the
// surface they meet first, and the description errors name the file, the feature and the key; a
// part or machine file that cannot be read is named with why.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "sim/MachineSettings.h"
#include "sim/part/PartModel.h"
#include "tests/platform/TempFolder.h"
#include "tests/sim/SimHostFixture.h"

namespace quillmet::sim {
namespace {

using testing::DemoPart;

// One row of the touch table: the feature named, the parameters handed to its At, and the nominal
// point and unit normal expected there. The parameter count differs by kind as the rows show: one
// for the edge line, three for the slot and rib faces, two elsewhere.
struct TouchCase {
    const char* description;
    const char* feature;
    TouchParameters at;
    Vec3 point;   // where the touch must land
    Vec3 vector;  // the probe vector there
};

// The component of a unit vector at 45 degrees. For example, (-kS, -kS, 0) has length 1 because
// 0.5 + 0.5 = 1. The deep bore's 45-degree point therefore lies 9 out from (30, 95) along each of
// x and y.
const double kS = std::sqrt(0.5);
// clang-format off
const TouchCase kTouches[] = {
    {"top face", "TOP", {-60, 30.0}, {40, 90, 40}, {0, 0, 1}},
    {"front edge line", "EDGE", {50}, {60, 0, 30}, {0, -1, 0}},
    {"left face (v runs along normal x u: down)", "LEFT", {10, 5.0}, {0, 70, 15}, {-1, 0, 0}},
    {"bore wall at 0 degrees, 5 deep", "BORE1", {0, 5.0}, {50, 40, 35}, {-1, 0, 0}},
    {"bore wall at 90 degrees", "BORE1", {90, 10.0}, {40, 50, 30}, {0, -1, 0}},
    {"boss at 180 degrees", "BOSS1", {180, 5.0}, {147.5, 30, 50}, {-1, 0, 0}},
    {"ellipse at its minor axis", "ELLIPSE1", {90, 5.0}, {100, 49, 35}, {0, -1, 0}},
    {"ellipse at its major axis", "ELLIPSE1", {180, 5.0}, {85, 40, 35}, {1, 0, 0}},
    {"deep bore at 45 degrees", "CYLBORE", {45, 20.0}, {30 + 9 * kS, 95 + 9 * kS, 25}, {-kS, -kS, 0}},
    {"pin", "PIN", {270, 10.0}, {185, 5, 50}, {0, -1, 0}},
    {"countersink half way up", "CSINK", {0, 6.0}, {75 + 11, 95, 34}, {-kS, 0, kS}},
    {"lower step of the counterbore", "STEPBORE", {0, 5.0}, {127, 95, 20}, {-1, 0, 0}},
    {"upper step of the counterbore", "STEPBORE", {180, 20.0}, {108, 95, 35}, {1, 0, 0}},
    {"slot, first face (v runs along axis x normal)", "SLOT1", {0, 10.0, 4.0}, {90, 61, 36}, {0, 1, 0}},
    {"slot, second face", "SLOT1", {1, -10.0, 4.0}, {110, 71, 36}, {0, -1, 0}},
    {"rib, second face", "RIB1", {1, 0.0, 4.0}, {188, 66, 44}, {1, 0, 0}},
    {"ball at its pole", "BALL", {0, 90.0}, {165, 95, 82.7}, {0, 0, 1}},
    {"ball on its equator", "BALL", {90, 0.0}, {165, 107.7, 70}, {0, 1, 0}},
    {"cup at its bottom", "CUP", {0, 90.0}, {12, 12, 32}, {0, 0, 1}},
};
// clang-format on

TEST(PartModelTest, TouchesLandOnTheNominalSurface) {
    // Every case below runs on the same loaded demo part; a feature missing from it fails that
    // case at the ASSERT.
    PartModel part = PartModel::Load(DemoPart());
    NoiseSource noise;
    const double tip = 2;
    for (const TouchCase& c : kTouches) {
        SCOPED_TRACE(c.description);
        const PartFeature* f = part.Find(c.feature);
        ASSERT_TRUE(f);
        SurfacePoint target = f->At(c.at);
        // Nominal geometry is exact arithmetic, so 1e-9 is tight; the streamed transpose shows the
        // wrong point on failure.
        EXPECT_LT((target.point - c.point).norm(), 1e-9) << target.point.transpose();
        EXPECT_LT((target.normal - c.vector).norm(), 1e-9) << target.normal.transpose();
        // Starts the probe centre a tip radius plus 1 out along the normal. On the top face this
        // is (40, 90, 40) + 3·(0, 0, 1) = (40, 90, 43), so the tip is clear of the surface before
        // it moves.
        Vec3 start = target.point + target.normal * (tip + 1);
        // Both scales are zero, so the contact must land exactly on the nominal surface without
        // form error or noise.
        auto contact = part.Probe(start, -target.normal, tip, 3, noise, 0, 0);
        ASSERT_TRUE(contact);
        EXPECT_LT((contact->point - c.point).norm(), 1e-6);
        EXPECT_LT((contact->vector - c.vector).norm(), 1e-6);
        // The ball centre sits a tip radius out along the probe vector from the contact point; on
        // the top face that is (40, 90, 42).
        EXPECT_LT((contact->centre - (c.point + c.vector * tip)).norm(), 1e-6);
    }
}

TEST(PartModelTest, AProbeMeetsWhatLiesFirstOnItsWay) {
    PartModel part = PartModel::Load(DemoPart());
    NoiseSource noise;
    // Straight down onto the top face beside the bore, and into the bore's opening: past the face
    // to the bore's bottom rim... which the model leaves open, so nothing is met there.
    auto face = part.Probe({60, 40, 60}, {0, 0, -1}, 2, 40, noise, 0, 0);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->feature->Name(), "TOP");
    EXPECT_NEAR(face->point.z(), 40, 1e-6);
    // Straight down the bore's axis, a tip of radius 2 fits the radius-10 opening and touches no
    // wall.
    auto opening = part.Probe({40, 40, 60}, {0, 0, -1}, 2, 30, noise, 0, 0);
    EXPECT_FALSE(opening) << "the probe went down the bore without meeting its wall";
    // Sideways from inside the bore towards the boss: the bore's wall comes first.
    auto wall = part.Probe({40, 40, 30}, {1, 0, 0}, 2, 200, noise, 0, 0);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->feature->Name(), "BORE1");
    EXPECT_NEAR(wall->point.x(), 50, 1e-6);
    // A probe too big for the bore's mouth lands on the rim.
    auto rim = part.Probe({40, 40, 60}, {0, 0, -1}, 12, 30, noise, 0, 0);
    ASSERT_TRUE(rim);
    EXPECT_EQ(rim->feature->Name(), "TOP");
}

TEST(PartModelTest, FormAndNoiseStayWithinTheirSizeAndRepeat) {
    PartModel part = PartModel::Load(DemoPart());
    // BORE1 is found under a lower-case name.
    const PartFeature* bore = part.Find("bore1");  // names ignore case
    ASSERT_TRUE(bore);
    // Touches the bore wall every 10 degrees at depth 5, giving 36 values. Each value is the
    // signed distance of the contact from the nominal point along the outward normal. A miss still
    // pushes 0, so every run yields 36 entries and runs compare element by element.
    auto touches = [&](uint64_t start, double formScale, double noiseScale) {
        NoiseSource noise(start);
        std::vector<double> deviations;
        for (int a = 0; a < 360; a += 10) {
            SurfacePoint t = bore->At({double(a), 5.0});
            auto c = part.Probe(t.point + t.normal * 3, -t.normal, 2, 3, noise, formScale, noiseScale);
            EXPECT_TRUE(c);
            deviations.push_back(c ? (c->point - t.point).dot(t.normal) : 0);
        }
        return deviations;
    };
    // The form alone: a lobed wall whose peak to valley is the feature's form error.
    auto form = touches(1, 1, 0);
    auto [low, high] = std::minmax_element(form.begin(), form.end());
    EXPECT_NEAR(*high - *low, bore->Form(), bore->Form() * 0.05);
    // The noise alone stays within a few deviations and repeats from the same start.
    auto noisy = touches(7, 0, 1);
    // With only noise, each deviation must stay within six times the feature's Noise().
    for (double d : noisy) EXPECT_LT(std::abs(d), 6 * bore->Noise());
    // The same start value must give the same sequence, and a different start a different one.
    EXPECT_EQ(noisy, touches(7, 0, 1));
    EXPECT_NE(noisy, touches(8, 0, 1));
}

TEST(PartModelTest, DescriptionErrorsNameWhatIsWrong) {
    struct Bad {
        const char* description;
        const char* json;
        const char* message;
    };
    // clang-format off
    const Bad cases[] = {
        {"no features", R"({"name": "P", "features": []})", "'features' must list"},
        {"unknown kind", R"({"name": "P", "features": [{"name": "A", "kind": "torus"}]})", "feature 1 (A): 'kind' must be one of"},
        {"missing diameter", R"({"name": "P", "features": [{"name": "B", "kind": "circle", "centre": [0,0,0], "axis": [0,0,1], "depth": 5}]})",
         "feature 1 (B): 'diameter' must be a number"},
        {"zero axis", R"({"name": "P", "features": [{"name": "C", "kind": "cylinder", "base": [0,0,0], "axis": [0,0,0], "diameter": 5, "length": 5}]})",
         "feature 1 (C): 'axis' must be a direction"},
        {"a name twice", R"({"name": "P", "features": [{"name": "D", "kind": "sphere", "centre": [0,0,0], "diameter": 5},
                                                          {"name": "d", "kind": "sphere", "centre": [9,0,0], "diameter": 5}]})",
         "feature 2 (d): the name is used twice"},
        {"a hole of nothing", R"({"name": "P", "features": [{"name": "F", "kind": "plane", "centre": [0,0,0], "normal": [0,0,1],
                                  "uAxis": [1,0,0], "size": [10, 10], "holes": ["X"]}]})",
         "F: hole 'X' names no feature"},
    };
    // clang-format on
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.description);
        try {
            // The file name is passed separately from the parsed JSON so that errors can carry it
            // in their prefix.
            PartModel::FromJson(nlohmann::json::parse(b.json), "part.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // Each message needs both the "part.json: " prefix and the case's specific text.
            // Features are counted from 1, and a clash between "D" and "d" counts as a repeat.
            EXPECT_NE(std::string(e.what()).find(std::string("part.json: ")), std::string::npos) << e.what();
            // The hole case names its feature alone ("F: ...") rather than by index.
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}

TEST(DescriptionFiles, AFileThatCannotBeReadIsNamedWithWhy) {
    const quillmet::testing::TempFolder folder;
    // Truncated mid-array so that the file opens but fails to parse.
    quillmet::testing::WriteFile(folder / "broken.json", R"({"name": "P", "features": [)");
    const struct {
        const char* description;
        std::function<void()> load;
        std::string message;
    } cases[] = {
        {"a missing part", [&] { PartModel::Load(folder / "none.json"); },
         (folder / "none.json").string() + ": cannot open the part description"},
        {"a missing machine", [&] { MachineSettings::Load(folder / "none.json"); },
         (folder / "none.json").string() + ": cannot open the machine description"},
        {"a part that is no JSON", [&] { PartModel::Load(folder / "broken.json"); },
         (folder / "broken.json").string() + ": not valid JSON: "},
        {"a machine that is no JSON", [&] { MachineSettings::Load(folder / "broken.json"); },
         (folder / "broken.json").string() + ": not valid JSON: "},
    };
    for (const auto& c : cases) {
        try {
            c.load();
            ADD_FAILURE() << c.description << ": read";
        } catch (const std::runtime_error& e) {
            // Only the start of the message is compared. For the JSON cases the parser's own
            // explanation follows the colon and is not checked.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.description;
        }
    }
}

}  // namespace
}  // namespace quillmet::sim
