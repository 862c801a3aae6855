// FormPlot: the shared flow of the scan plots: feature and points from the agent's calculation
// object, magnification, the polar, profile and area drawings, and the picture file.
#include "components/plots/FormPlot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>

#include <fmt/format.h>

#include "agent/host/CoreData.h"
#include "platform/automation/AgentError.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Colors.h"
#include "platform/canvas/DrawingSurface.h"
#include "platform/canvas/SvgWriter.h"
#include "platform/hive/Hive.h"

namespace quillmet {
namespace {

// Multiplies degrees into radians for the trigonometry in Draw.
constexpr double kRadians = std::numbers::pi / 180.0;
// Used when the picture has not been given a size yet.
constexpr float kDefaultWidth = 4500;
constexpr float kDefaultHeight = 3300;
// Error number raised for any failure to write the picture file.
constexpr int32_t kFileAccessError = 75;

// Deviation colours by group (level or slice), after the red of the first.
const uint32_t kGroupColors[] = {colors::kRed, colors::kDarkGreen, 0xFF00FF, 0x0080FF, 0x808000, 0x800080};

// Groups cycle through the six colours: group 0 is red, group 6 red again, group 7 dark green.
uint32_t GroupColor(int group) { return kGroupColors[static_cast<size_t>(group) % std::size(kGroupColors)]; }

// Any failure to open the hive or read it gives an empty string, the same as an absent or blank
// value.
std::string TempDirectorySetting() {
    try {
        auto hive = Hive::Default();
        auto key = hive->OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Kelvory\\Settings");
        if (!key) return {};
        std::string value = hive->GetValue(*key, "TempDirectory").value_or("");
        size_t first = value.find_first_not_of(' ');
        if (first == std::string::npos) return {};
        // Leading and trailing spaces are trimmed; "  tmp  " becomes "tmp", and all spaces give an
        // empty string.
        return value.substr(first, value.find_last_not_of(' ') - first + 1);
    } catch (const HiveError&) {
        return {};  // no registry to read: the system's temporary folder serves
    }
}

// The picture goes first to a ".part" file beside the target and is renamed over it, so the named
// file is only replaced once all of its contents are written.
void WriteFileAtomically(const std::string& path, const std::string& contents, const char* source) {
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << contents;
        out.close();
        // Checking after close also catches a failure that only shows when the buffered contents
        // are flushed.
        if (!out) {
            throw AgentError(kFileAccessError, source,
                             "cannot write the form plot picture " + temporary + ": " + std::strerror(errno));
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // A failed rename would leave the ".part" file behind, so it is removed before the error
        // is raised.
        std::filesystem::remove(temporary, error);
        throw AgentError(kFileAccessError, source,
                         "cannot write the form plot picture " + path + ": " + error.message());
    }
}

// Marks a point with an X 90 units across, centred on it.
void Cross(Canvas& canvas, float x, float y, uint32_t color) {
    canvas.Line(x - 45, y - 45, x + 45, y + 45, color);
    canvas.Line(x - 45, y + 45, x + 45, y - 45, color);
}

}  // namespace

// Point numbers start at 1; any point GetPoint refuses is skipped, so the result can be shorter
// than PointCount.
std::vector<FeatureVector> PointsOf(const FeatureCalculation& feature) {
    std::vector<FeatureVector> points;
    for (int32_t i = 1; i <= feature.PointCount(); ++i) {
        FeatureVector p;
        if (feature.GetPoint(i, p.x, p.y, p.z)) points.push_back(p);
    }
    return points;
}

std::vector<FeatureVector> PlottedPoints(Dispatchable& agent, const FeatureCalculation& feature,
                                         const std::string& dataKind) {
    // A scan's points are the host's: as many as the probe took, not the few the agent was given.
    if ((dataKind == "SCANDATA" || dataKind == "FLTRDATA") && agent.Table()->Find("MLB", MemberKind::PropertyGet)) {
        // An MLB that is not core data, or an empty scan, falls through to the calculation
        // object's points.
        if (auto mlb = std::dynamic_pointer_cast<CoreData>(Invoke(agent, "MLB", MemberKind::PropertyGet).ToObject())) {
            std::vector<FeatureVector> points;
            for (const auto& p : mlb->ScanData()) points.push_back({p[0], p[1], p[2]});
            if (!points.empty()) return points;
        }
    }
    return PointsOf(feature);
}

// For example deviations 0.1 and 0.3 have mean 0.2 and become -0.1 and 0.1; an empty list is left
// alone.
void RemoveMean(std::vector<PlotSample>& samples) {
    if (samples.empty()) return;
    double mean = 0;
    for (const PlotSample& s : samples) mean += s.deviation;
    mean /= static_cast<double>(samples.size());
    for (PlotSample& s : samples) s.deviation -= mean;
}

// For size 50 and largest 0.01 the target is 1250, power 1000 and mantissa 1.25, giving 1000; a
// target of 0.4 gives power 0.1, mantissa 4, so 0.2.
double FormPlot::ChooseMagnification(double featureSize, double largestDeviation) {
    // The negated comparisons also catch NaN, and the finite check catches a ratio that overflows.
    if (!(featureSize > 0) || !(largestDeviation > 0) || !std::isfinite(featureSize / largestDeviation)) return 1;
    double target = 0.25 * featureSize / largestDeviation;
    double power = std::pow(10.0, std::floor(std::log10(target)));
    double mantissa = target / power;
    return (mantissa >= 5 ? 5 : mantissa >= 2 ? 2 : 1) * power;
}

void FormPlot::Plot(const ObjectRef& agent, const ObjectRef& picture, bool& plotFlag, double& magnification,
                    std::string* text, std::string& dataKind, double& extent) {
    // The agent must give its calculation object through FMC and the picture must be a drawing
    // surface; each missing one raises its own object-required error.
    if (!agent) throw AgentError(vbError::kObjectRequired, ClassId(), "object required: the agent");
    auto feature =
        std::dynamic_pointer_cast<FeatureCalculation>(Invoke(*agent, "FMC", MemberKind::PropertyGet).ToObject());
    if (!feature)
        throw AgentError(vbError::kObjectRequired, ClassId(), "object required: the agent's calculation object");
    auto surface = std::dynamic_pointer_cast<DrawingSurface>(picture);
    if (!surface) throw AgentError(vbError::kObjectRequired, ClassId(), "object required: a picture to draw on");

    // The text pointer is null for classes that take none, so Shape can tell "not given" from an
    // empty text.
    PlotShape shape = Shape(*feature, PlottedPoints(*agent, *feature, dataKind), text);
    // low and high start at 0, so the printed span high minus low always includes zero.
    double largest = 0;
    double low = 0;
    double high = 0;
    for (const PlotSample& s : shape.samples) {
        largest = std::max(largest, std::abs(s.deviation));
        low = std::min(low, s.deviation);
        high = std::max(high, s.deviation);
    }
    // The largest absolute deviation goes back to the caller as the extent.
    extent = largest;
    // A magnification given above zero is kept; zero, negative or NaN asks for one to be chosen
    // and returns it.
    if (!(magnification > 0)) magnification = ChooseMagnification(shape.size, largest);

    double decimals = std::round(feature->LinearResolution());
    // The rounded linear resolution sets the decimal places, used only when it is 1 to 8;
    // otherwise 4 places.
    int places = decimals >= 1 && decimals <= 8 ? static_cast<int>(decimals) : 4;
    // With 4 places this reads like "SCANDATA  x1000  0.0123": data kind, magnification and the
    // span of deviations.
    std::string caption = fmt::format("{}  x{}  {:.{}f}", dataKind, magnification, high - low, places);

    Canvas& canvas = surface->Drawing();
    // A canvas without a size gets the default before drawing, so the layout below has room.
    if (canvas.ClientWidth() <= 0 || canvas.ClientHeight() <= 0) canvas.SetClientSize(kDefaultWidth, kDefaultHeight);
    canvas.Cls();
    Draw(canvas, shape, magnification, caption);
    // The flag reports only whether there was anything to plot; the file is written either way.
    plotFlag = !shape.samples.empty();

    std::string file = FormPlotPictureFile(TempDirectorySetting(), std::filesystem::temp_directory_path().string());
    // The picture is rendered as SVG and written under the plot's class name for any error.
    WriteFileAtomically(file, SvgWriter::RenderCanvas(canvas), ClassId());
}

void FormPlot::Draw(Canvas& canvas, const PlotShape& shape, double magnification, const std::string& caption) const {
    float width = canvas.ClientWidth();
    float height = canvas.ClientHeight();
    // The caller's draw style is restored once drawing ends, since the outlines switch to dotted.
    int16_t oldStyle = canvas.DrawStyle();
    canvas.SetCurrentX(90);
    canvas.SetCurrentY(60);
    canvas.SetForeColor(colors::kBlack);
    canvas.Print(caption);
    // The plot area starts 60 units under the caption; its centre is the middle of what remains.
    float top = canvas.TextHeight(caption) + 60;
    float cx = width / 2;
    float cy = top + (height - top) / 2;

    // Samples are split by level or slice; the map keeps groups in ascending order, so lower
    // groups are drawn first.
    std::map<int, std::vector<PlotSample>> groups;
    for (const PlotSample& s : shape.samples) groups[s.group].push_back(s);

    switch (shape.style) {
        case PlotShape::Style::Polar: {
            // The nominal circle takes 36% of the smaller side of the plot area.
            double radius = 0.36 * std::min<double>(width, height - top);
            // Deviations are scaled by magnification relative to the drawn radius: radius 1000 for
            // a size of 10 at x100 makes 0.01 of deviation move a point 100 units.
            double perDeviation = shape.size > 0 ? magnification * radius / shape.size : 0;
            // A span of 0 or less, or 360 or more, draws the full circle.
            bool full = !(shape.arcSpan > 0 && shape.arcSpan < 360);
            canvas.SetDrawStyle(drawStyle::kDot);
            if (full) {
                canvas.Circle(cx, cy, static_cast<float>(radius), colors::kBlue);
            } else {
                // The start is brought into 0 to 360; -30 becomes 330, and a start of 300 with
                // span 90 ends at 30.
                double start = std::fmod(std::fmod(shape.arcStart, 360) + 360, 360);
                double end = std::fmod(start + shape.arcSpan, 360);
                canvas.Circle(cx, cy, static_cast<float>(radius), colors::kBlue, start * kRadians, end * kRadians);
            }
            canvas.SetDrawStyle(drawStyle::kSolid);
            auto at = [&](const PlotSample& s) {
                // A point is never drawn across the centre: a negative radius is clamped to 0.
                double r = std::max(0.0, radius + s.deviation * perDeviation);
                return std::pair{static_cast<float>(cx + r * std::cos(s.where * kRadians)),
                                 static_cast<float>(cy - r * std::sin(s.where * kRadians))};
            };
            for (auto& [group, samples] : groups) {
                // Round the arc from its start, so that a polyline never jumps across the gap.
                auto offset = [&](const PlotSample& s) {
                    // Angles are taken relative to the arc's start; with start 300, a point at 10
                    // degrees sorts at 70.
                    return std::fmod(std::fmod(s.where - shape.arcStart, 360) + 360, 360);
                };
                std::sort(samples.begin(), samples.end(),
                          [&](const auto& a, const auto& b) { return offset(a) < offset(b); });
                uint32_t color = GroupColor(group);
                for (size_t i = 0; i < samples.size(); ++i) {
                    auto [x, y] = at(samples[i]);
                    Cross(canvas, x, y, color);
                    bool closing = i + 1 == samples.size();
                    // Only a full circle with at least three points closes back to its first
                    // point; partial arcs and shorter groups stay open.
                    if (closing && (!full || samples.size() < 3)) continue;
                    auto [x2, y2] = at(samples[closing ? 0 : i + 1]);
                    canvas.Line(x, y, x2, y2, color);
                }
            }
            break;
        }
        case PlotShape::Style::Profile: {
            // The profile runs along 84% of the width after an 8% margin, on the plot area's
            // middle line.
            double left = 0.08 * width;
            double length = 0.84 * width;
            // A size of zero puts every point at the left end with no deviation.
            double scale = shape.size > 0 ? length / shape.size : 0;
            double perDeviation = magnification * scale;
            canvas.SetDrawStyle(drawStyle::kDot);
            canvas.Line(static_cast<float>(left), cy, static_cast<float>(left + length), cy, colors::kBlue);
            canvas.SetDrawStyle(drawStyle::kSolid);
            for (auto& [group, samples] : groups) {
                // Sorting by distance along keeps each group's polyline from doubling back.
                std::sort(samples.begin(), samples.end(),
                          [](const auto& a, const auto& b) { return a.where < b.where; });
                uint32_t color = GroupColor(group);
                for (size_t i = 0; i < samples.size(); ++i) {
                    float x = static_cast<float>(left + samples[i].where * scale);
                    float y = static_cast<float>(cy - samples[i].deviation * perDeviation);
                    Cross(canvas, x, y, color);
                    if (i + 1 < samples.size()) {
                        canvas.Line(x, y, static_cast<float>(left + samples[i + 1].where * scale),
                                    static_cast<float>(cy - samples[i + 1].deviation * perDeviation), color);
                    }
                }
            }
            break;
        }
        case PlotShape::Style::Area: {
            // A round face uses its diameter both ways; otherwise width and depth.
            double across = shape.round ? shape.size : shape.size2;
            double scale = 0;
            // The face is fitted to 80% of the width and 70% of the plot area's height; size 100
            // and depth 50 on a 4500 by 3000 area gives min(36, 42), so 36.
            if (shape.size > 0 && across > 0) scale = std::min(0.8 * width / shape.size, 0.7 * (height - top) / across);
            double perDeviation = magnification * scale;
            // The face's outline, its first corner (or its centre) at the origin of the samples.
            double x0 = shape.round ? cx : cx - shape.size * scale / 2;
            double y0 = shape.round ? cy : cy + across * scale / 2;
            canvas.SetDrawStyle(drawStyle::kDot);
            if (shape.round) {
                canvas.Circle(cx, cy, static_cast<float>(shape.size / 2 * scale), colors::kBlue);
            } else {
                // A box line from the first corner to the opposite one outlines the rectangular
                // face.
                canvas.Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + shape.size * scale),
                            static_cast<float>(y0 - across * scale), colors::kBlue, LineShape::Box);
            }
            canvas.SetDrawStyle(drawStyle::kSolid);
            for (const PlotSample& s : shape.samples) {
                float x = static_cast<float>(x0 + s.where * scale);
                float y = static_cast<float>(y0 - s.across * scale);
                // Each point is marked in black at its place on the face, and its deviation is
                // drawn as a stick from there.
                Cross(canvas, x, y, colors::kBlack);
                // A stick up for material above the form, down for below.
                canvas.Line(x, y, x, static_cast<float>(y - s.deviation * perDeviation),
                            s.deviation >= 0 ? colors::kRed : colors::kBlue);
            }
            break;
        }
    }
    // Restores the style saved on entry.
    canvas.SetDrawStyle(oldStyle);
}

const DispatchTable* FormPlot::Table() const {
    // Each class publishes its own Plot: circles and lines with the text, the others without.
    static std::map<std::string, DispatchTable> tables;
    auto found = tables.find(ClassId());
    if (found != tables.end()) return &found->second;
    bool takesText = TakesText();
    std::vector<ArgumentInfo> arguments{
        {"objAgent", DispatchType::Object, false, true},
        {"picPlot", DispatchType::Object, false, true},
        {"bPlotted", DispatchType::Boolean, false, true},
        {"dMagnification", DispatchType::Double, false, true},
    };
    // The text argument, when taken, sits at position 4 and pushes the data kind and extent one
    // place on.
    if (takesText) arguments.push_back({"sText", DispatchType::String, false, true});
    arguments.push_back({"sDataKind", DispatchType::String, false, true});
    arguments.push_back({"dExtent", DispatchType::Double, false, true});
    MemberInfo plot{"Plot", MemberKind::Method, arguments, DispatchType::Void,
                    [takesText](Dispatchable& self, std::span<Variant> args) {
                        bool plotted = args[2].ToBoolean();
                        double magnification = args[3].ToDouble();
                        std::string text = takesText ? args[4].ToString() : std::string();
                        // The data kind is at 5 with a text and at 4 without; the extent follows
                        // it.
                        size_t kind = takesText ? 5 : 4;
                        std::string dataKind = args[kind].ToString();
                        double extent = args[kind + 1].ToDouble();
                        static_cast<FormPlot&>(self).Plot(args[0].ToObject(), args[1].ToObject(), plotted,
                                                          magnification, takesText ? &text : nullptr, dataKind, extent);
                        // The outputs are written back into the argument array, so the caller's
                        // by-reference variables receive them after Plot returns.
                        args[2] = plotted;
                        args[3] = magnification;
                        if (takesText) args[4] = text;
                        args[kind] = dataKind;
                        args[kind + 1] = extent;
                        return Variant();
                    }};
    // The table is built with the subclass's name and id and its single Plot member.
    auto [it, inserted] = tables.emplace(ClassId(), DispatchTable(ClassName(), ClassId(), {plot}));
    return &it->second;
}

}  // namespace quillmet
