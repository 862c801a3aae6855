// The scan plots: deviations from the fitted form, the magnification, the drawing and the picture
// file, through the calls by name the report dialog makes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

#include "components/ComponentRegistration.h"
#include "components/calc/Calvex.h"
#include "components/plots/FormPlot.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/canvas/CanvasSurface.h"
#include "platform/canvas/Colors.h"
#include "platform/hive/Hive.h"
#include "tests/components/FeatureSamples.h"
#include "tests/sim/SimHostFixture.h"
#include "tests/testing/ErrorNumberOf.h"
#include "tests/testing/TestFiles.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;
using testing::FileText;

using test::Vec;

// The agent as a plot sees it: an object whose FMC is the calculation object.
class FakeAgent : public Dispatchable {
public:
    // The plot reads the calculation object only through this FMC property, so a null fmc stands
    // for an agent with none.
    explicit FakeAgent(ObjectRef fmc) : m_fmc(std::move(fmc)) {}
    const DispatchTable* Table() const override {
        // A function-local static, so one table is built on first use and shared by every
        // instance; the getter downcasts self to reach m_fmc.
        static const DispatchTable table(
            "Measure", "Quillmet.Measure",
            {{"FMC", MemberKind::PropertyGet, {}, DispatchType::Object, [](Dispatchable& self, std::span<Variant>) {
                  return Variant(static_cast<FakeAgent&>(self).m_fmc);
              }}});
        return &table;
    }

private:
    ObjectRef m_fmc;
};

// An agent on a host: its MLB is the host's core data object, which holds the scan data.
class FakeHostedAgent : public Dispatchable {
public:
    // Adds the MLB property; ScanPlotOnHost passes the fixture's core data object here so the plot
    // can read the host's scan buffer.
    FakeHostedAgent(ObjectRef fmc, ObjectRef mlb) : m_fmc(std::move(fmc)), m_mlb(std::move(mlb)) {}
    const DispatchTable* Table() const override {
        static const DispatchTable table(
            "Measure", "Quillmet.Measure",
            {{"MLB",
              MemberKind::PropertyGet,
              {},
              DispatchType::Object,
              [](Dispatchable& self, std::span<Variant>) {
                  return Variant(static_cast<FakeHostedAgent&>(self).m_mlb);
              }},
             {"FMC", MemberKind::PropertyGet, {}, DispatchType::Object, [](Dispatchable& self, std::span<Variant>) {
                  return Variant(static_cast<FakeHostedAgent&>(self).m_fmc);
              }}});
        return &table;
    }

private:
    ObjectRef m_fmc;
    ObjectRef m_mlb;
};

// A hive of its own whose "TempDirectory" is a fresh folder, for the test's lifetime.
class PlotFolder {
public:
    PlotFolder() {
        m_folder = std::filesystem::temp_directory_path() /
                   ("quillmet-plot-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        std::filesystem::create_directories(m_folder);
        m_hive = Hive::Open(m_folder / "hive.db");
        Hive::KeyId key = m_hive->CreateKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Kelvory\\Settings");
        // The path is stored with blanks around it, so the plot has to trim the value to find the
        // folder; the tests check that the picture lands there.
        m_hive->SetValue(key, "TempDirectory", "  " + m_folder.string() + " ");
        // Makes this hive the default for the folder's lifetime, so the plot reads this
        // TempDirectory instead of the real setting.
        m_scoped = std::make_unique<Hive::ScopedDefault>(m_hive);
    }
    ~PlotFolder() {
        // The default is dropped before the hive it points to, and only then is the folder, hive
        // file included, removed.
        m_scoped.reset();
        m_hive.reset();
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path Picture() const { return m_folder / "tmpEmfFile.emf"; }

private:
    static inline int s_count = 0;
    std::filesystem::path m_folder;
    std::shared_ptr<Hive> m_hive;
    std::unique_ptr<Hive::ScopedDefault> m_scoped;
};

struct PlotCall {
    bool plotted = false;
    // 0 asks the plot to choose the magnification; a non-zero value is kept and handed back
    // unchanged.
    double magnification = 0;
    std::string text;
    std::string dataKind = "INTERNAL";
    double extent = 0;
};

// Calls Plot by name as the report dialog does, all arguments by reference.
void CallPlot(const std::string& classId, const ObjectRef& fmc, const ObjectRef& picture, PlotCall& call, bool withText,
              const ObjectRef& agent = nullptr) {
    ObjectRef plot = CreateObject(classId);
    // Without an agent a FakeAgent wraps fmc. Plotted and magnification sit at indices 2 and 3
    // whether or not the text argument is present.
    std::vector<Variant> arguments{Variant(agent ? agent : ObjectRef(std::make_shared<FakeAgent>(fmc))),
                                   Variant(picture), Variant(call.plotted), Variant(call.magnification)};
    // Only some plot classes take the text argument, so it shifts the data kind and the extent by
    // one.
    if (withText) arguments.push_back(Variant(call.text));
    arguments.push_back(Variant(call.dataKind));
    arguments.push_back(Variant(call.extent));
    Invoke(*plot, "Plot", MemberKind::Method, arguments);
    // Plot writes through its by-reference arguments into this vector, so the results are read
    // back from it; the extent is always the last argument.
    call.plotted = arguments[2].ToBoolean();
    call.magnification = arguments[3].ToDouble();
    call.extent = arguments.back().ToDouble();
}

// A circle of radius 10 about the origin with eight points, one of them 0.008 out.
std::shared_ptr<Calvex> BumpedCircle() {
    auto calc = std::make_shared<Calvex>();
    calc->NewFeature(featureType::kCircle);
    calc->SetActivePlane("XY");
    for (int i = 0; i < 8; ++i) {
        // Point 2 lies at 90° and 10.008 from the centre; the other seven lie on radius 10.
        Vec p = test::Polar(i == 2 ? 10.008 : 10, i * 45, 0);
        calc->AddPoint(p.x(), p.y(), p.z());
    }
    calc->SetFirstPosition(0, 0, 0);
    calc->SetDiameter(20);
    calc->SetDirectionVector(0, 0, 1);
    calc->ComputeFeatureData();
    return calc;
}

TEST(ScanPlots, ChooseAMagnificationThatShowsTheDeviations) {
    struct Case {
        double size;
        double deviation;
        double magnification;
    };
    // clang-format off
    const Case cases[] = {
        {10, 0.007, 200},  // 357 rounds down to 200
        {10, 0.0025, 1000},
        {10, 0.001, 2000},
        {50, 0.1, 100},    // 125
        {10, 5, 0.5},      // deviations as large as the feature
        {10, 0, 1},
        {0, 0.01, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Per the table's notes, the raw value is rounded down (357 to 200, 125 to 100), and a
        // zero size or zero deviation gives 1.
        EXPECT_DOUBLE_EQ(FormPlot::ChooseMagnification(c.size, c.deviation), c.magnification)
            << "size " << c.size << ", deviation " << c.deviation;
    }
}

TEST(ScanPlots, PlotTheCircleDeviationsMagnifiedRoundTheNominalAndWriteThePicture) {
    RegisterComponents();
    PlotFolder folder;
    auto picture = std::make_shared<CanvasSurface>(0, 0, 5000, 4000);
    PlotCall call;
    call.text = "FullArc";
    CallPlot("Grivane.PlotCircle", BumpedCircle(), picture, call, true);

    EXPECT_TRUE(call.plotted);
    // The mean deviation is 0.008 / 8 = 0.001, so the bump shows 0.008 - 0.001 = 0.007.
    EXPECT_NEAR(call.extent, 0.007, 1e-9) << "the bump less the mean";
    // 0.007 on a size of 10 is the first row of the magnification table, which gives 200.
    EXPECT_DOUBLE_EQ(call.magnification, 200) << "chosen since 0 was given";

    size_t lines = 0;
    for (const auto& op : picture->Drawing().List().Ops()) lines += std::holds_alternative<LineOp>(op);
    // 24 lines: two per cross for eight points, and eight segments of the closed curve.
    EXPECT_EQ(lines, 8u * 3) << "a cross per point and a closed curve through them";

    std::string svg = FileText(folder.Picture());
    // The file keeps its ".emf" name but holds SVG text.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u) << "the picture file holds the drawing as SVG";
    EXPECT_NE(svg.find("INTERNAL"), std::string::npos) << "with its data kind";
}

TEST(ScanPlots, DrawTheBumpAtItsMagnifiedDistance) {
    RegisterComponents();
    PlotFolder folder;
    auto picture = std::make_shared<CanvasSurface>(0, 0, 5000, 4000);
    PlotCall call;
    call.magnification = 500;
    call.text = "FullArc";
    CallPlot("Grivane.PlotCircle", BumpedCircle(), picture, call, true);
    EXPECT_DOUBLE_EQ(call.magnification, 500) << "a given magnification is kept";
    const EllipseOp* nominal = nullptr;
    std::vector<std::pair<double, double>> crosses;
    for (const auto& op : picture->Drawing().List().Ops()) {
        if (auto circle = std::get_if<EllipseOp>(&op)) nominal = circle;
        auto line = std::get_if<LineOp>(&op);
        // A cross is found by its line with both dx and dy equal to 90; only one line of each
        // cross matches this.
        if (line && std::abs(line->x2 - line->x1 - 90) < 0.01 && std::abs(line->y2 - line->y1 - 90) < 0.01) {
            crosses.push_back({(line->x1 + line->x2) / 2.0, (line->y1 + line->y2) / 2.0});
        }
    }
    ASSERT_TRUE(nominal);
    ASSERT_EQ(crosses.size(), 8u);
    EXPECT_EQ(nominal->pen.color, colors::kBlue);
    // Deviations less their mean: seven points at -0.001, the bump at +0.007; magnified 500 times
    // at the drawing's scale of the nominal radius (10) to the circle drawn.
    double rho = nominal->rx;
    for (size_t i = 0; i < crosses.size(); ++i) {
        double r = std::hypot(crosses[i].first - nominal->cx, crosses[i].second - nominal->cy);
        // The bump: 1 + 0.007 * 500 / 10 = 1.35 times rho. Each other point: 1 - 0.001 * 50 = 0.95
        // times rho. The tolerance is half a drawing unit.
        double expected = rho * (1 + (i == 2 ? 0.007 : -0.001) * 500 / 10);
        EXPECT_NEAR(r, expected, 0.5) << "point " << i;
    }
    // The drawing's y grows downwards, so above the centre means a smaller y, beyond cy - rho.
    EXPECT_LT(crosses[2].second, nominal->cy - rho) << "the point at 90° is drawn above the centre, outside the circle";
    EXPECT_NEAR(crosses[2].first, nominal->cx, 0.5);
}

TEST(ScanPlots, WithoutPointsDrawOnlyTheNominal) {
    RegisterComponents();
    PlotFolder folder;
    auto calc = std::make_shared<Calvex>();
    calc->NewFeature(featureType::kCylinder);
    auto picture = std::make_shared<CanvasSurface>(0, 0, 5000, 4000);
    PlotCall call;
    // Starts true so the test can see the plot clear it when there is nothing to plot.
    call.plotted = true;
    CallPlot("Grivane.PlotCylinder", calc, picture, call, false);
    EXPECT_FALSE(call.plotted);
    EXPECT_EQ(call.extent, 0);
    EXPECT_EQ(call.magnification, 1);
    // The picture file is written even when only the nominal is drawn.
    EXPECT_TRUE(std::filesystem::exists(folder.Picture()));
}

TEST(ScanPlots, PlotEveryFeatureKindFromItsMeasuredPoints) {
    RegisterComponents();
    struct Case {
        const char* classId;
        const char* sample;
        bool withText;
        size_t groups;
    };
    // clang-format off
    const Case cases[] = {
        {"Grivane.PlotCircle", "partial boss", true, 1},   {"Grivane.PlotLine", "edge line on a side face", true, 1},
        {"Grivane.PlotPlane", "top face", false, 1},       {"Grivane.PlotPlane", "ring face", false, 1},
        {"Grivane.PlotPlane", "offset plane", false, 1},   {"Grivane.PlotCylinder", "cylinder bore", false, 2},
        {"Grivane.PlotCone", "conical bore", false, 2},    {"Grivane.PlotEllipse", "elliptic pocket", false, 1},
        {"Grivane.PlotSphere", "ball", false, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const test::FeatureSample& sample = test::SampleNamed(c.sample);
        PlotFolder folder;
        auto calc = std::make_shared<Calvex>();
        test::Settle(*calc, sample);
        auto picture = std::make_shared<CanvasSurface>(0, 0, 4500, 3300);
        PlotCall call;
        call.text = "PartialArc";
        CallPlot(c.classId, calc, picture, call, c.withText);
        EXPECT_TRUE(call.plotted) << c.sample;
        // The sample points lie on the nominal form, so the extent is near zero whatever the
        // feature.
        EXPECT_LT(call.extent, 1e-6) << c.sample << ": points on the nominal form deviate by nothing";
        EXPECT_TRUE(std::filesystem::exists(folder.Picture())) << c.sample;
        std::set<uint32_t> colours;
        for (const auto& op : picture->Drawing().List().Ops()) {
            if (auto line = std::get_if<LineOp>(&op);
                line && line->pen.color != colors::kBlack && line->pen.color != colors::kBlue) {
                colours.insert(line->pen.color);
            }
        }
        // Curves are counted by their pen colours, leaving out black and blue. The cylinder and
        // the cone have two levels each, every other kind one.
        EXPECT_EQ(colours.size(), c.groups) << c.sample << ": a curve per level";
    }
}

TEST(ScanPlots, RefuseToPlotWithoutAnAgentOrAPicture) {
    RegisterComponents();
    PlotFolder folder;
    ObjectRef plot = CreateObject("Grivane.PlotSphere");
    // The cast lets Plot be called directly with a null text, past the by-name dispatch.
    auto typed = std::dynamic_pointer_cast<ScanPlot>(plot);
    ASSERT_TRUE(typed);
    bool plotted = false;
    double magnification = 0, extent = 0;
    std::string kind = "SCANDATA";
    auto errorOf = [&](const ObjectRef& agent, const ObjectRef& picture) {
        return ErrorNumberOf([&] { typed->Plot(agent, picture, plotted, magnification, nullptr, kind, extent); });
    };
    auto picture = std::make_shared<CanvasSurface>(0, 0, 100, 100);
    EXPECT_EQ(errorOf(nullptr, picture), 424);
    // An agent whose FMC is null is refused just like a missing agent.
    EXPECT_EQ(errorOf(std::make_shared<FakeAgent>(nullptr), picture), 424) << "an agent without a calculation object";
    EXPECT_EQ(errorOf(std::make_shared<FakeAgent>(std::make_shared<Calvex>()), nullptr), 424);
    // No failed call writes the picture file.
    EXPECT_FALSE(std::filesystem::exists(folder.Picture()));
}

class ScanPlotOnHost : public sim::testing::SimHostTest {};

// The demo part's bore scanned by an analog probe: the plot draws every point the host took, and
// its deviations show the bore's three lobes above the noise.
TEST_F(ScanPlotOnHost, AScannedBoreShowsItsLobes) {
    RegisterComponents();
    PlotFolder folder;
    // The fixture's host scans its simulated part. The trace's last message says why when Run
    // fails.
    ASSERT_EQ(Run("AG Scan.Scan ARC,ANALOG,40,40,30,0,0,1,1,0,0,10,360,INT,PA,10,5,2,AVG2"), 0)
        << host->Trace().back().message;
    const size_t scanned = host->State().buffer.size();
    ASSERT_EQ(scanned, 629u);
    auto calc = std::make_shared<Calvex>();
    calc->NewFeature(featureType::kCircle);
    calc->SetActivePlane("XY");
    calc->SetFirstPosition(40, 40, 30);
    calc->SetDiameter(20);
    calc->SetDirectionVector(0, 0, 1);
    calc->SetArcLength(360);
    auto agent = std::make_shared<FakeHostedAgent>(calc, mlb);

    // The data kind picks the source: "FLTRDATA" reads the host's scan through MLB, while
    // "INTERNAL" reads the calculation object, which holds no points here.
    const auto points = PlottedPoints(*agent, *calc, "FLTRDATA");
    ASSERT_EQ(points.size(), scanned) << "the host's scan, not the calculation object's few points";
    EXPECT_TRUE(PlottedPoints(*agent, *calc, "INTERNAL").empty()) << "touched points come from the calculation object";
    // The radial deviations' harmonics: three undulations per turn stand out.
    std::vector<double> amplitude(7, 0);
    // The k-th harmonic's amplitude is 2 * |sum of r * e^(ik*angle)| / N. For r = R + A cos(3
    // angle), sampled evenly, this gives A at k = 3 and near zero at the other k.
    for (size_t k = 1; k < amplitude.size(); ++k) {
        double re = 0, im = 0;
        for (const FeatureVector& p : points) {
            const double angle = std::atan2(p.y - 40, p.x - 40), r = std::hypot(p.x - 40, p.y - 40);
            re += r * std::cos(double(k) * angle);
            im += r * std::sin(double(k) * angle);
        }
        amplitude[k] = 2 * std::hypot(re, im) / double(points.size());
    }
    // Half the bore's Form value is the amplitude the third harmonic is expected to show.
    const double lobes = host->State().part.Find("BORE1")->Form() / 2;
    EXPECT_NEAR(amplitude[3], lobes, 0.2 * lobes);
    for (size_t k : {2u, 4u, 5u, 6u}) EXPECT_LT(amplitude[k], amplitude[3] / 5) << k << " undulations";

    auto picture = std::make_shared<CanvasSurface>(0, 0, 5000, 4000);
    PlotCall call;
    call.text = "FullArc";
    call.dataKind = "FLTRDATA";
    CallPlot("Grivane.PlotCircle", calc, picture, call, true, agent);
    EXPECT_TRUE(call.plotted);
    EXPECT_GT(call.extent, 0.8 * lobes) << "the lobes' height at least";
    size_t lines = 0;
    for (const auto& op : picture->Drawing().List().Ops()) lines += std::holds_alternative<LineOp>(op);
    // At least two lines per scanned point; the crosses alone account for that.
    EXPECT_GE(lines, 2 * scanned) << "a cross for every scanned point";
    EXPECT_TRUE(std::filesystem::exists(folder.Picture()));
}

TEST(ScanPlots, PutThePictureInTheHostsTemporaryFolderOrTheSystems) {
    EXPECT_EQ(FormPlotPictureFile("/var/tmp/kelvory", "/tmp"), "/var/tmp/kelvory/tmpEmfFile.emf");
    // A trailing separator on the host's folder gives no doubled slash.
    EXPECT_EQ(FormPlotPictureFile("/var/tmp/kelvory/", "/tmp"), "/var/tmp/kelvory/tmpEmfFile.emf");
    EXPECT_EQ(FormPlotPictureFile("", "/tmp"), "/tmp/tmpEmfFile.emf") << "never the root of the file system";
}

}  // namespace
}  // namespace quillmet
