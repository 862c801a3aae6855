// The wizard's window-free decisions: graphic types of feature words, the compensation axis and
// plane indices with the axis search, the status line and point labels, the feature data copy and
// the scan values check.
#include <gtest/gtest.h>

#include "agent/FeatureType.h"
#include "components/ComponentRegistration.h"
#include "graphics/GraphicType.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatchable.h"
#include "support/modStringRes.h"
#include "wizard/modWizardRules.h"

namespace quillmet {
namespace {

namespace rules = modWizardRules;

class WizardRules : public ::testing::Test {
protected:
    // The texts are reset, loaded and switched to English (1033), so the expected strings below
    // match word for word; the destructor resets them again so no other test inherits them.
    WizardRules() {
        modStringRes::ResetTexts();
        modStringRes::InitTexts();
        int32_t english = 1033;
        modStringRes::SelectLanguage(english);
    }
    ~WizardRules() override { modStringRes::ResetTexts(); }
};

TEST_F(WizardRules, GraphicTypesOfFeatureWords) {
    struct Row {
        const char* word;
        int16_t type;
        const char* scanIncType;
        bool autoFeature;
    };
    // clang-format off
    const Row rows[] = {
        {"", 0, "", false},           {"point", 0, "", false},         {"AXIAL_POINT", 0, "", false},
        {"AxialPoint", 0, "", false}, {"LINE", 1, "PS", false},        {"plane", 2, "PS", false},
        {"CIRCLE", 3, "PA", false},   {"ELLIPSE", 4, "PA", false},     {"Cylinder", 5, "PA", false},
        {"SPHERE", 6, "PS", false},   {"CONE", 7, "PA", false},        {"WIDTH", 8, "", false},
        {"OFFSETPLANE", 9, "", false}, {"offset_plane", 9, "", false}, {"STEPCYLINDER", 10, "", false},
        {"STEP_CYLINDER", 10, "", false}, {"CircularPlane", 11, "PA", false}, {"CIRCULAR_PLANE", 11, "PA", false},
        {"RADIALPOINT", 12, "", false}, {"RADIAL_POINT", 12, "", false}, {"POLARRADIUSPOINT", 12, "", false},
        {"AUTOFEATURE", 13, "", true},
    };
    // clang-format on
    for (const Row& row : rows) {
        // As the rows show, matching ignores case and an underscore: "offset_plane" and
        // "OFFSETPLANE" both give 9. "PS" goes with line, plane and sphere, and "PA" with circle,
        // ellipse, cylinder, cone and circular plane. Only AUTOFEATURE sets autoFeature, and the
        // empty word gives type 0 like a point.
        const auto entry = rules::GraphicTypeOf(row.word);
        ASSERT_TRUE(entry) << row.word;
        EXPECT_EQ(entry->graphicType, row.type) << row.word;
        EXPECT_EQ(entry->scanIncType, row.scanIncType) << row.word;
        EXPECT_EQ(entry->autoFeature, row.autoFeature) << row.word;
    }
    // No trimming and no partial match: a leading space, an extra letter or the prefix "AUTO"
    // alone all give no entry.
    for (const char* unknown : {"TORUS", " CIRCLE", "CIRCLES", "AUTO"})
        EXPECT_FALSE(rules::GraphicTypeOf(unknown)) << unknown;
}

// Each axis has a sign form and a vector form: "NPR,0,0" gives +x (0) and "pr,0,0" gives -x (1).
// "ext" and "RNPR" give 1, and any other text, the empty one included, falls back to 0.
TEST_F(WizardRules, AxisAndPlaneIndices) {
    struct Row {
        const char* text;
        int16_t axis;
    };
    // clang-format off
    const Row axes[] = {
        {"+x", 0}, {"NPR,0,0", 0}, {"-X", 1}, {"pr,0,0", 1},  {"+Y", 2},  {"0,npr,0", 2}, {"-y", 3},
        {"0,PR,0", 3}, {"+Z", 4}, {"0,0,npr", 4}, {"-z", 5}, {"0,0,pr", 5}, {"ext", 1},  {"RNPR", 1},
        {"INT", 0},  {"rpr", 0},     {"off", 0},  {"", 0},        {"+w", 0},
    };
    // clang-format on
    for (const Row& row : axes) EXPECT_EQ(rules::AxisIndex(row.text), row.axis) << row.text;

    // AUTO is 0, and XY, YZ and ZX are 1 to 3. The empty text and the unlisted "XZ" both fall back
    // to 1, the same as XY.
    const Row planes[] = {{"AUTO", 0}, {"auto", 0}, {"XY", 1}, {"YZ", 2}, {"zx", 3}, {"", 1}, {"XZ", 1}};
    for (const Row& row : planes) EXPECT_EQ(rules::PlaneIndex(row.text), row.axis) << row.text;

    // The result is the plus option of the axis normal to the plane: XY gives +Z (4), ZX gives +Y
    // (2), YZ gives +X (0). AxisPage disables that index and the next one for a line.
    const Row normals[] = {{"XY", 4}, {"xy", 4}, {"ZX", 2}, {"YZ", 0}, {"AUTO", 0}, {"", 0}};
    for (const Row& row : normals) EXPECT_EQ(rules::NormalAxisIndex(row.text), row.axis) << row.text;
}

// The search begins at start and moves forward, wrapping from 5 to 0, and gives -1 when nothing is
// enabled. In the first row, 4 and 5 are off, so it wraps to 0. A start of 9 is treated as 0, and
// 0 is off, so the result is 1.
TEST_F(WizardRules, AxisSearchSkipsDisabledOptionsAndWraps) {
    struct Row {
        const char* description;
        int16_t start;
        std::array<bool, 6> enabled;
        int16_t expected;
    };
    // clang-format off
    const Row rows[] = {
        {"a line in XY from +z passes +z and -z and wraps to +x", 4, {true, true, true, true, false, false}, 0},
        {"a line in YZ from +x goes on to +y", 0, {false, false, true, true, true, true}, 2},
        {"a line in ZX from -y goes on to +z", 3, {true, true, false, false, true, true}, 4},
        {"an enabled start stays", 5, {true, true, true, true, true, true}, 5},
        {"from the last wraps to the first", 5, {true, false, false, false, false, false}, 0},
        {"nothing enabled", 2, {false, false, false, false, false, false}, -1},
        {"a start outside the options counts from +x", 9, {false, true, true, true, true, true}, 1},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(rules::FirstEnabledAxis(row.start, row.enabled), row.expected) << row.description;
}

TEST_F(WizardRules, StatusLineAndPointLabels) {
    const std::string gap(24, ' ');
    // The three fields are joined by 24 spaces. Mode 0 is manual and every other mode is
    // automatic, and the process values 0, 1 and 2 read Normal, Teach and Skip.
    EXPECT_EQ(rules::StatusLine(0, true, 0),
              "Mode : Manual Mode" + gap + "Probe Compensation : On" + gap + "Measuring Process : Normal");
    EXPECT_EQ(rules::StatusLine(1, false, 1),
              "Mode : Automatic Mode" + gap + "Probe Compensation : Off" + gap + "Measuring Process : Teach");
    EXPECT_EQ(rules::StatusLine(7, false, 2),
              "Mode : Automatic Mode" + gap + "Probe Compensation : Off" + gap + "Measuring Process : Skip")
        << "any mode but 0 is automatic";

    struct Strip {
        const char* text;
        const char* expected;
    };
    // A single & is dropped, && leaves one literal &, and a lone or trailing & simply disappears.
    const Strip strips[] = {{"&Next", "Next"},  {"Probe &Compensation", "Probe Compensation"},
                            {"Plain", "Plain"}, {"A&&B", "A&B"},
                            {"&", ""},          {"end&", "end"}};
    for (const Strip& strip : strips) EXPECT_EQ(rules::StripAccelerator(strip.text), strip.expected) << strip.text;

    // Only exactly 1 takes the singular, so both 0 and -1 read "Points".
    EXPECT_EQ(rules::PointCountText(0), "0 Points");
    EXPECT_EQ(rules::PointCountText(1), "1 Point");
    EXPECT_EQ(rules::PointCountText(2), "2 Points");
    EXPECT_EQ(rules::PointCountText(-1), "-1 Points");
}

TEST_F(WizardRules, FeatureHelpByGraphicType) {
    // The table is indexed by graphic type from 0 to 13, and 0 marks the types with no help text.
    // Types 7 and 10 share one value.
    const int32_t expected[] = {0, 0, 113124, 0, 0, 113108, 0, 113097, 113114, 0, 113097, 113107, 0, 0};
    for (int16_t type = 0; type <= 13; ++type) EXPECT_EQ(rules::FeatureHelpText(type), expected[type]) << type;
}

// As the rows show, every type needs a non-zero touch distance, and a negative one passes. Plane
// and circular plane need any slice distance. A cylinder fails with a slice distance of 1 but
// passes with 2. In analog mode, a circle or line needs both speeds, while an ellipse needs only
// the first.
TEST_F(WizardRules, ScanValuesByGraphicType) {
    struct Row {
        const char* description;
        int16_t type;
        double distTouch, distSlice, speed, speed2;
        bool analog;
        bool valid;
    };
    // clang-format off
    const Row rows[] = {
        {"circle with a touch distance", 3, 2, 0, 0, 0, false, true},
        {"circle without one", 3, 0, 5, 0, 0, false, false},
        {"a negative touch distance counts as given", 3, -2, 0, 0, 0, false, true},
        {"analog circle needs both speeds", 3, 2, 0, 5, 0, true, false},
        {"analog circle with both speeds", 3, 2, 0, 5, 4, true, true},
        {"line as the circle", 1, 2, 0, 5, 4, true, true},
        {"plane needs slices", 2, 2, 0, 0, 0, false, false},
        {"plane with slices", 2, 2, 0.5, 0, 0, false, true},
        {"circular plane as the plane", 11, 2, 1, 0, 0, false, true},
        {"analog ellipse needs only the primary speed", 4, 2, 0, 5, 0, true, true},
        {"analog ellipse without it", 4, 2, 0, 0, 4, true, false},
        {"cylinder with a slice distance of 1", 5, 2, 1, 0, 0, false, false},
        {"cylinder with 2", 5, 2, 2, 0, 0, false, true},
        {"analog sphere without speeds", 6, 2, 2, 0, 0, true, false},
        {"cone with slices and speeds", 7, 2, 3, 1, 1, true, true},
        {"point needs only the touch distance", 0, 1, 0, 0, 0, true, true},
    };
    // clang-format on
    for (const Row& row : rows) {
        FeatureData data;
        data.distTouch = row.distTouch;
        data.distSlice = row.distSlice;
        data.trackSpeed = row.speed;
        data.trackSpeed2 = row.speed2;
        EXPECT_EQ(rules::ScanValuesValid(row.type, data, row.analog), row.valid) << row.description;
    }
    // Among types 0 to 13, exactly these five are scanned as 3D features.
    for (int16_t type = 0; type <= 13; ++type)
        EXPECT_EQ(rules::ScanFeature3D(type), type == graphicType::kPlane || type == graphicType::kCylinder ||
                                                  type == graphicType::kSphere || type == graphicType::kCone ||
                                                  type == graphicType::kCircularPlane)
            << type;
}

TEST_F(WizardRules, FeatureDataCopyTakesHostUnits) {
    RegisterComponents();
    // The real calculation object is made by class name, so the components must be registered
    // first, and Initialize must succeed before any setter is used.
    auto fmc = std::dynamic_pointer_cast<FeatureCalculation>(CreateObject("Calvex.Calvex"));
    ASSERT_TRUE(fmc && fmc->Initialize());
    fmc->NewFeature(featureType::kCircle);
    fmc->SetFirstPosition(1, 2, 3);
    fmc->SetSecondPosition(4, 5, 6);
    fmc->SetThirdPosition(7, 8, 9);
    fmc->SetDirectionVector(0, 0, 1);
    fmc->SetSurfaceNormal(1, 0, 0);
    fmc->SetDiameter(20);
    fmc->SetOffset2(90);
    fmc->SetDistTouch(2);
    fmc->SetDistSlice(3);
    // In inch mode the altitude and the speeds, set here in millimetres, are read back divided by
    // 25.4: 50.8 becomes 2. The touch and slice distances are not converted.
    fmc->SetInchMode(true);
    fmc->SetAltitude(25.4 * 2);
    fmc->SetTrackSpeed(25.4 * 3);
    fmc->SetTrackSpeed2(25.4 * 4);

    FeatureData copy;
    // Preset fields show what the copy overwrites: trackSpeed2 goes from 99 to 4, while fullArc
    // stays true.
    copy.fullArc = true;
    copy.trackSpeed2 = 99;
    // 7 is stored as pointsNeeded, and true asks for the speeds as well.
    rules::ReadFeatureData(copy, *fmc, 7, true);
    EXPECT_EQ(copy.firstPosition, (FeatureVector{1, 2, 3}));
    EXPECT_EQ(copy.secondPosition, (FeatureVector{4, 5, 6}));
    EXPECT_EQ(copy.thirdPosition, (FeatureVector{7, 8, 9}));
    EXPECT_EQ(copy.directionVector, (FeatureVector{0, 0, 1}));
    EXPECT_EQ(copy.surfaceNormal, (FeatureVector{1, 0, 0}));
    EXPECT_DOUBLE_EQ(copy.diameter, 20);
    EXPECT_DOUBLE_EQ(copy.offset2, 90);
    EXPECT_EQ(copy.pointsNeeded, 7);
    EXPECT_DOUBLE_EQ(copy.altitude, 2) << "altitude in inches";
    EXPECT_DOUBLE_EQ(copy.trackSpeed, 3);
    EXPECT_DOUBLE_EQ(copy.trackSpeed2, 4);
    EXPECT_DOUBLE_EQ(copy.distTouch, 2) << "the distances are taken as they are";
    EXPECT_DOUBLE_EQ(copy.distSlice, 3);
    EXPECT_TRUE(copy.fullArc) << "the arc choice belongs to the data-entry layout";

    FeatureData withoutSpeeds;
    withoutSpeeds.trackSpeed = 11;
    // With false, the preset trackSpeed of 11 survives, but the altitude is still read and
    // converted.
    rules::ReadFeatureData(withoutSpeeds, *fmc, 7, false);
    EXPECT_DOUBLE_EQ(withoutSpeeds.trackSpeed, 11) << "the auto-feature window leaves the speeds";
    EXPECT_DOUBLE_EQ(withoutSpeeds.altitude, 2);
    fmc->Terminate();
}

}  // namespace
}  // namespace quillmet
