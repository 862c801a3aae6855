// PartGraphic: the live point graphic of the measuring page: a schematic of the feature on a
// picture box with one marker per point the program takes, showing which points are measured and
// which is next. A public class; its members are in the order of its automation interface. The
// point positions follow fixed rules from the number of points and the given extents.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/automation/Dispatchable.h"
#include "platform/automation/Variant.h"
#include "platform/canvas/DrawingSurface.h"

namespace quillmet {

class Canvas;

class PartGraphic : public Dispatchable {
public:
    // One point position: where its marker is (twips) and its state.
    struct PointEntry {
        float x = 0, y = 0;
        bool selected = false;
        bool measured = false;
    };
    // The position of a point in the side view; it shares the flags of its point entry.
    struct SidePoint {
        float x = 0, y = 0;
    };

    PartGraphic() = default;
    const DispatchTable* Table() const override;

    // The interface, in its order. Before a surface and a type are set, everything except the
    // lets of GraphicType and GraphicControl and Reset is ignored or reads 0, false or Empty.
    Variant OriginX() const;
    void SetOriginX(const Variant& value);
    Variant OriginY() const;
    void SetOriginY(const Variant& value);
    Variant Height() const;
    void SetHeight(const Variant& value);
    Variant Width() const;
    void SetWidth(const Variant& value);
    bool CrossHair() const;
    void SetCrossHair(bool value);
    bool ShowPoints() const;
    void SetShowPoints(bool value);
    bool ShowVector() const;
    void SetShowVector(bool value);
    bool ShowPlane() const;
    void SetShowPlane(bool value);
    int32_t GraphicColor() const;
    void SetGraphicColor(int32_t value);
    int16_t GraphicWidth() const;
    void SetGraphicWidth(int16_t value);
    void SetSelectedPoint(const Variant& point);
    int16_t Points() const;
    void SetPoints(int16_t value);
    // The surface; at the automation boundary, an object that is also a DrawingSurface (the
    // toolkit's PictureBox, or a CanvasSurface).
    std::shared_ptr<DrawingSurface> GraphicControl() const;
    void SetGraphicControl(std::shared_ptr<DrawingSurface> surface);
    int16_t GraphicType() const;
    void SetGraphicType(int16_t value);
    void Reset();
    void MeasuredPoint(int16_t iPointIndex, bool bSelection);
    void GraphicDraw();
    void GraphicClear();

    // What the object holds, for tests and snapshots: the point table (entries 0 to Points; entry
    // 0 is not used) and the side-view table when a drawing made one.
    const std::vector<PointEntry>& PointTable() const { return m_points; }
    const std::optional<std::vector<SidePoint>>& SideViewTable() const { return m_sideView; }

    // The clamping of Points for a graphic type: the least and the most points (0: no most).
    static int16_t MinimumPoints(int16_t graphicType);
    static int16_t MaximumPoints(int16_t graphicType);

private:
    bool Ready() const { return m_type != -1 && m_surface != nullptr; }
    // The origin and half-extents: read as a Single, let as the value's whole part rounded down.
    Variant Extent(float member) const;
    void LetExtent(float& member, const Variant& value);
    Canvas& Surface() const;
    void DrawPointMarker(float x, float y, const PointEntry& entry);
    void DrawVectorArrow(float x, float y, float length);
    void RedrawMarker(int index);
    void CentreLines(float x, float y);
    // Places entry i (1 to Points) and draws its marker; positions past the table are skipped.
    void Place(int index, float x, float y);
    void PlaceSide(int index, float x, float y);

    void DrawPoint();
    void DrawLineFeature();
    void DrawPlane();
    void DrawCircleFeature();
    void DrawEllipseFeature();
    void DrawCylinder();
    void DrawSphere();
    void DrawCone();
    void DrawWidthFeature();
    void DrawOffsetPlane();
    void DrawStepCylinder();

    std::shared_ptr<DrawingSurface> m_surface;
    int16_t m_type = -1;
    float m_originX = 0, m_originY = 0, m_width = 0, m_height = 0;
    bool m_crossHair = false, m_showPoints = false, m_showVector = false, m_showPlane = true;
    int32_t m_graphicColor = 0;
    int16_t m_graphicWidth = 0;
    int16_t m_pointCount = 0;
    std::vector<PointEntry> m_points;
    std::optional<std::vector<SidePoint>> m_sideView;
};

}  // namespace quillmet
