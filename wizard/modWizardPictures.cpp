// modWizardPictures: the wizard's pictures as SVG data.
#include "wizard/modWizardPictures.h"

#include <string>

namespace quillmet::modWizardPictures {
namespace {

// A picture of the SVG body in a view box of the given pixels, shown at width × height twips.
// "#" must not appear in the data (it would end the address); references use %23.
Picture Svg(float pixelsWide, float pixelsHigh, std::string_view body, float width, float height) {
    std::string source = "data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " +
                         std::to_string(static_cast<int>(pixelsWide)) + " " +
                         std::to_string(static_cast<int>(pixelsHigh)) + "' preserveAspectRatio='none'>" +
                         std::string(body) + "</svg>";
    return Picture{std::move(source), width, height};
}

constexpr float kIconTwips = 240;  // 16 pixels at 15 twips per pixel

}  // namespace

Picture Banner(float width, float height) {
    // A bridge machine over a part with a bore, its probe touching the bore's wall; the measured
    // points glow along the circle. The drawing keeps its proportions at the top of the strip.
    const std::string body =
        "<defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'>"
        "<stop offset='0' stop-color='rgb(18,52,110)'/><stop offset='0.62' stop-color='rgb(36,96,170)'/>"
        "<stop offset='1' stop-color='rgb(214,228,244)'/></linearGradient>"
        "<linearGradient id='steel' x1='0' y1='0' x2='1' y2='0'>"
        "<stop offset='0' stop-color='rgb(150,160,172)'/><stop offset='0.5' stop-color='rgb(236,240,244)'/>"
        "<stop offset='1' stop-color='rgb(130,140,152)'/></linearGradient></defs>"
        "<rect width='110' height='421' fill='url(%23sky)'/>"
        // The granite table.
        "<path d='M8 300 L102 300 L110 318 L0 318 Z' fill='rgb(70,74,82)'/>"
        "<rect x='0' y='318' width='110' height='10' fill='rgb(48,50,56)'/>"
        // The bridge: two legs and the beam.
        "<rect x='14' y='112' width='9' height='190' fill='url(%23steel)'/>"
        "<rect x='87' y='112' width='9' height='190' fill='url(%23steel)'/>"
        "<rect x='10' y='102' width='90' height='14' rx='2' fill='url(%23steel)'/>"
        // The carriage and the quill with its probe.
        "<rect x='48' y='96' width='18' height='26' rx='2' fill='rgb(222,226,232)' stroke='rgb(110,118,128)'/>"
        "<rect x='53' y='122' width='8' height='118' fill='url(%23steel)'/>"
        "<rect x='51' y='240' width='12' height='10' rx='2' fill='rgb(40,44,52)'/>"
        "<line x1='57' y1='250' x2='57' y2='270' stroke='rgb(200,200,200)' stroke-width='1.6'/>"
        "<circle cx='57' cy='272' r='3' fill='rgb(220,30,40)'/>"
        // The part: a block with a bore.
        "<path d='M26 280 L84 280 L92 296 L18 296 Z' fill='rgb(186,196,210)' stroke='rgb(90,100,116)'/>"
        "<rect x='18' y='296' width='74' height='6' fill='rgb(140,150,166)'/>"
        "<ellipse cx='55' cy='288' rx='16' ry='5' fill='rgb(60,66,78)'/>"
        // Points taken on the bore.
        "<g fill='rgb(255,214,0)' stroke='rgb(120,90,0)' stroke-width='0.6'>"
        "<circle cx='39.5' cy='288' r='1.8'/><circle cx='70.5' cy='288' r='1.8'/><circle cx='55' cy='293' r='1.8'/></g>"
        // A faint measuring grid below the table.
        "<g stroke='rgb(255,255,255)' stroke-opacity='0.35' stroke-width='0.5'>"
        "<path d='M0 350 L110 350 M0 370 L110 370 M0 390 L110 390 M0 410 L110 410'/>"
        "<path d='M15 328 L15 421 M40 328 L40 421 M65 328 L65 421 M90 328 L90 421'/></g>"
        "<circle cx='55' cy='380' r='18' fill='none' stroke='rgb(18,52,110)' stroke-width='1.4'/>"
        "<path d='M33 380 L77 380 M55 358 L55 402' stroke='rgb(18,52,110)' stroke-width='0.8' stroke-dasharray='3 2'/>";
    return Svg(110, 421, body, width, height);
}

Picture Backdrop() {
    // Two fine lines per tile make a grid of 16 pixels; the tile is 32 pixels square.
    const std::string body =
        "<rect width='32' height='32' fill='rgb(252,253,255)'/>"
        "<path d='M0 0.5 L32 0.5 M0.5 0 L0.5 32' stroke='rgb(214,226,242)' stroke-width='1'/>"
        "<path d='M0 16.5 L32 16.5 M16.5 0 L16.5 32' stroke='rgb(234,240,249)' stroke-width='1'/>";
    return Svg(32, 32, body, 480, 480);
}

Picture Axes(float width, float height) {
    // Origin in the middle; X to the right, Y into the picture (up and right), Z upwards. The plus
    // directions are solid, the minus directions dashed, each ending in an arrow towards its option.
    // The tips: +X (190, 115.5), -X (41, 115.5), +Z (115.5, 40), -Z (115.5, 191), +Y (168, 63),
    // -Y (63, 168); the page places the options beyond them.
    const auto marker = [](const char* id, const char* colour) {
        return std::string("<marker id='") + id +
               "' viewBox='0 0 10 10' refX='9' refY='5' markerWidth='4' markerHeight='4' orient='auto'>"
               "<path d='M0 0 L10 5 L0 10 Z' fill='" +
               colour + "'/></marker>";
    };
    const std::string red = "rgb(200,40,40)", green = "rgb(30,140,60)", blue = "rgb(40,80,200)";
    const std::string body = "<defs>" + marker("r", red.c_str()) + marker("g", green.c_str()) +
                             marker("b", blue.c_str()) + "</defs>" +
                             // The minus directions.
                             "<g stroke-width='2' stroke-dasharray='5 3' fill='none'>"
                             "<line x1='115.5' y1='115.5' x2='41' y2='115.5' stroke='" +
                             red +
                             "' marker-end='url(%23r)'/>"
                             "<line x1='115.5' y1='115.5' x2='63' y2='168' stroke='" +
                             green +
                             "' marker-end='url(%23g)'/>"
                             "<line x1='115.5' y1='115.5' x2='115.5' y2='191' stroke='" +
                             blue +
                             "' marker-end='url(%23b)'/></g>"
                             // The plus directions.
                             "<g stroke-width='3' fill='none'>"
                             "<line x1='115.5' y1='115.5' x2='190' y2='115.5' stroke='" +
                             red +
                             "' marker-end='url(%23r)'/>"
                             "<line x1='115.5' y1='115.5' x2='168' y2='63' stroke='" +
                             green +
                             "' marker-end='url(%23g)'/>"
                             "<line x1='115.5' y1='115.5' x2='115.5' y2='40' stroke='" +
                             blue +
                             "' marker-end='url(%23b)'/></g>"
                             // The probe's stylus at the origin.
                             "<line x1='115.5' y1='88' x2='115.5' y2='108' stroke='rgb(120,120,120)' stroke-width='2'/>"
                             "<rect x='108' y='76' width='15' height='12' rx='2' fill='rgb(60,64,72)'/>"
                             "<circle cx='115.5' cy='112' r='5' fill='rgb(220,30,40)' stroke='rgb(120,10,20)'/>";
    return Svg(231, 231, body, width, height);
}

Picture Planes(float width, float height) {
    // A corner of a box seen from the front right: the floor is the XY plane, the back wall the ZX
    // plane and the left wall the YZ plane, each tinted and named.
    const std::string body =
        "<rect x='0.5' y='0.5' width='306' height='275' rx='6' fill='rgb(248,250,253)' stroke='rgb(200,208,220)'/>"
        "<g stroke-width='1.5' stroke-linejoin='round'>"
        // ZX: the back wall.
        "<path d='M110 30 L270 30 L270 150 L110 150 Z' fill='rgb(250,214,214)' stroke='rgb(190,60,60)'/>"
        // YZ: the left wall.
        "<path d='M40 100 L110 30 L110 150 L40 220 Z' fill='rgb(206,236,212)' stroke='rgb(40,140,70)'/>"
        // XY: the floor.
        "<path d='M40 220 L110 150 L270 150 L200 220 Z' fill='rgb(210,222,250)' stroke='rgb(50,90,200)'/></g>"
        // The axes along the box's edges.
        "<g stroke='rgb(40,40,40)' stroke-width='1.5' fill='none'>"
        "<path d='M110 150 L290 150'/><path d='M284 146 L292 150 L284 154'/>"
        "<path d='M110 150 L110 12'/><path d='M106 18 L110 10 L114 18'/>"
        "<path d='M110 150 L22 238'/><path d='M24 228 L20 240 L32 236'/></g>"
        "<g font-family='DejaVu Sans, sans-serif' font-size='15' font-weight='bold'>"
        "<text x='180' y='95' fill='rgb(170,40,40)'>ZX</text>"
        "<text x='58' y='140' fill='rgb(30,120,60)'>YZ</text>"
        "<text x='140' y='194' fill='rgb(40,70,180)'>XY</text></g>"
        "<g font-family='DejaVu Sans, sans-serif' font-size='12' fill='rgb(40,40,40)'>"
        "<text x='292' y='166'>X</text><text x='116' y='18'>Z</text><text x='8' y='250'>Y</text></g>";
    return Svg(307, 276, body, width, height);
}

Picture CommandImage(std::string_view key) {
    std::string body;
    if (key == "Current")
        body = "<path d='M3 3 L13 8 L3 13 Z' fill='rgb(20,150,50)' stroke='rgb(10,90,30)' stroke-linejoin='round'/>";
    else if (key == "Deleted")
        body = "<path d='M4 4 L12 12 M12 4 L4 12' stroke='rgb(200,30,30)' stroke-width='2.4' stroke-linecap='round'/>";
    return Svg(16, 16, body, kIconTwips, kIconTwips);
}

Picture ToolbarImage(std::string_view key) {
    const std::string fill = "fill='rgb(40,60,110)'";
    std::string body;
    if (key == "Restart")
        body = "<rect x='2' y='3' width='2.5' height='10' " + fill + "/><path d='M14 3 L6 8 L14 13 Z' " + fill + "/>";
    else if (key == "StepBack")
        body = "<path d='M12 3 L4 8 L12 13 Z' " + fill + "/><rect x='12.5' y='3' width='2' height='10' " + fill + "/>";
    else if (key == "Start")
        body = "<path d='M4 2 L14 8 L4 14 Z' fill='rgb(20,150,50)'/>";
    else if (key == "Step")
        body = "<path d='M3 3 L11 8 L3 13 Z' " + fill + "/><rect x='11.5' y='3' width='2' height='10' " + fill + "/>";
    else if (key == "Pause")
        body = "<rect x='3.5' y='3' width='3' height='10' " + fill + "/><rect x='9.5' y='3' width='3' height='10' " +
               fill + "/>";
    else if (key == "Stop")
        body = "<rect x='3' y='3' width='10' height='10' fill='rgb(200,30,30)'/>";
    else if (key == "Record")
        body = "<circle cx='8' cy='8' r='5' fill='rgb(210,30,30)'/>";
    else if (key == "Insert")
        body = "<path d='M8 2 L8 14 M2 8 L14 8' stroke='rgb(20,120,40)' stroke-width='2.6'/>";
    else if (key == "Delete")
        body = "<path d='M3 3 L13 13 M13 3 L3 13' stroke='rgb(200,30,30)' stroke-width='2.6'/>";
    else if (key == "Undelete")
        body =
            "<path d='M12 11 A5 5 0 1 0 6 13' fill='none' stroke='rgb(40,60,110)' stroke-width='2'/>"
            "<path d='M3 10 L6 14 L9 11 Z' " +
            fill + "/>";
    return Svg(16, 16, body, kIconTwips, kIconTwips);
}

}  // namespace quillmet::modWizardPictures
