// ScanPlot: the typed interface of the scan plot objects ("Grivane.PlotCircle" and the like) that
// draw a measured feature's form plot for the inspection report, and where they leave the picture.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/Variant.h"

namespace quillmet {

class ScanPlot {
public:
    virtual ~ScanPlot() = default;

    // Draws the deviations of the measured points from the feature's fitted form, magnified, round
    // the nominal outline, on the picture (a drawing surface), and writes the picture file
    // (FormPlotPictureFile). agent is the Measure object, whose FMC holds the feature and its
    // points. A magnification of 0 is replaced by one that suits the deviations; extent gets the
    // largest deviation, plotFlag is set once a plot is drawn. text is "FullArc" or "PartialArc"
    // for a circle and the compensation text for a line; nullptr for the other plots. dataKind
    // ("INTERNAL", "SCANDATA", "FLTRDATA", "USER") names the data in the picture.
    virtual void Plot(const ObjectRef& agent, const ObjectRef& picture, bool& plotFlag, double& magnification,
                      std::string* text, std::string& dataKind, double& extent) = 0;
};

// The picture file a plot writes and the report loads: "tmpEmfFile.emf" (its contents are SVG) in
// the host's temporary directory ("TempDirectory" of "Kelvory\Settings", trimmed), or in the
// system's when that setting is empty, since a file at the root of the file system cannot be
// written.
inline std::string FormPlotPictureFile(std::string_view tempDirectory, std::string_view systemTemporary) {
    std::string folder(tempDirectory.empty() ? systemTemporary : tempDirectory);
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + "tmpEmfFile.emf";
}

}  // namespace quillmet
