// CommandInterpreter: executes the agent's command lines against the simulated machine and part,
// one line at a time, leaving the outcome in the registers. A line is a mnemonic, one blank and
// its parameters separated by commas. What each mnemonic does:
//
// Working plane and declarations
//   XY, YZ, ZX            the working plane (s1 = 2, 3, 4)
//   ST 0,0,0[,code,i,j,k,n]  declares the feature to come: S4 = code (1 for a point)
//   CM [text[,LSQ|MCC|MIC|MRS]]  the compensation mode and best fit; alone: s8 = the best fit (0-3)
//   MN                    manual mode;  CB INTERNAL  empties the point buffer
// Points and probing (buffer points are probe centres with their probe vectors)
//   QQ $<letters>         waits for the operator: a touch (0; S7, s8, s10 the point; without I also a
//                         point feature), finish (-89), a recorded move (-88), a deleted point (-91,
//                         the buffer is left to "8&DV"). Q: no qualification (touches that miss
//                         their feature are taken).
//   QP                    S7 = 0; s8, s10, s11 the probe position
//   QP Q                  waits: a recorded move (S7 = 0) or a touch (S7 = 1); s8, s10, s11 the position
//   PB                    waits: a touch (S7 = 2), a recorded move (S7 = 1), finish (S7 = 0)
//   IM, RE                a point feature of the last touch
//   QV                    S7, s8, s10 the newest buffer point's probe vector (0, 0, 0 when none)
//   BM INTERNAL,x,y,z,u,v,w  adds a point with its vector;  UM INTERNAL  removes the newest
//   RB n,INTERNAL         recalls buffer point n (1 the oldest; -1 the newest) as a point feature
//   MV <text>             compensates the recalled point ("0,0,NPR", "RPR", …)
// Features (source INTERNAL, SCANDATA or FLTRDATA: the buffer)
//   B2 [, comp] line in the working plane; B3 3-D line; BP [, comp | ,i,j,k] plane; BC [,AP] circle;
//   BD [,AP] ellipse; BI [,PLNE] cylinder; BK cone; BS sphere; BW [,AP] width; SC step cylinder
//   (two results; XC switches); OP INTERNAL,comp,o1,o2,o3,dir offset plane; fits fail with -40
//   (too few points) or -41 (degenerate). Results: s(i, 0) by report row (2-4 position, 5 diameter
//   or width, 6 radius, 7 angle, 14-16 axis, 17 an ellipse's major diameter), the form s(13, 4),
//   S4 the host feature code.
//   CP [P]                S0D: the compensation direction the probe vectors show ("INT", "EXT",
//                         "+Z", "0,0,NPR", "RPR", "OFF" when they do not tell)
//   PO D                  drops the current feature;  EN  S7 = its rms deviation;  XC  see SC
// Motion (on line, DCC)
//   AM|WM X..,Y..,Z..,W.. (XI.. incremental; W the rotary table); a move that meets the part stops
//                         with -71; "WM XI0" waits for the machine
//   VT x,y,z,i,j,k,CV|NV  touches the surface point along its normal (i, j, k out of the material)
//   SU INTERNAL,X..,Y..,Z..  moves towards the target until the probe touches (-70 when it does not)
//   AK <axis>|i,j,k, AD [0]  tracking on and off;  GT <tip>  changes the tip (-72 unknown)
//   AG SCAN.SCAN LINE,x1,y1,z1,x2,y2,z2,i,j,k,pitch   touches along a line on a surface of normal
//                         i, j, k, every pitch mm
//   AG SCAN.SCAN ARC,cx,cy,cz,ai,aj,ak,diameter,start,span,pitch,INT|EXT   touches around a circle
//                         about the axis, from start over span degrees, every pitch degrees
//   AG Scan.Scan LINE|ARC|ELLIPSE,TOUCH|ANALOG,…,inc,dist,speed,speed2,filter   the agent's scan
//                         lines (see ScanPath): touches or tracks the real surface, filters, takes
//   AG Mirevan.ScanSegment inc,AM X..,Y..,Z..  scans the surface along the move, every inc mm
//   AG Scorvel.Plot<kind> ...  records a form plot request
// Machine queries
//   PR  S7 = tip diameter;  RV -1  S7 = controller version;  KS  S7, s8 = scan speeds;
//   FS  S7 = averaging filter;  BZ 3,5  beeps
// Prompts
//   ~1@text@              the first line of a two-line prompt
//   G$ @DPR@[,@text@]     waits for the operator's answer D, P or R, left in S0D
// Report
//   DT d                  deviation and out-of-tolerance of row d (9: true position)
//   FM 0,<layout>         formats the report (FormattedReport at DataAddress)
//   DV d,c,value          sets a table value;  SF name[,class]  saves the feature;  ID text;
//   RP <layout>           prints the report
// Priority lines (CommandPostPriority): "%&17=1" stops the waiting line (-130), "8&DV" deletes the
// newest buffer point. Anything else unknown sets S0 = -1, a malformed line -2 (HostStatus).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sim/HostState.h"
#include "sim/OperatorAction.h"

namespace quillmet::sim {

class CommandInterpreter {
public:
    enum class Outcome { Done, Waiting };

    explicit CommandInterpreter(HostState& state);

    // Executes one line: Done with S0 set, or Waiting for the operator.
    Outcome Execute(std::string_view line);
    // A priority line; it never waits.
    void ExecutePriority(std::string_view line);
    // From now on every line with the mnemonic fails with the status, as a host that will not take
    // it; status 0 takes it again.
    void SetRefusal(const std::string& mnemonic, int32_t status);

    bool Waiting() const { return m_wait != Wait::None; }
    // What the waiting line waits for ("a touch", "an answer D, P or R"); empty when none.
    std::string WaitingFor() const;
    // Offers an operator action to the waiting line. True when the line took it: the wait has then
    // ended with S0 set. A probe move applies at once, waiting or not.
    bool Offer(const OperatorAction& action);
    // Ends the wait with a status (a stop or an abort).
    void EndWait(int32_t status);

    // How far the probe went on the machine's own for the last line, mm: moves, and touches there
    // and back (the host makes the line take that long at the machine's speed).
    double Distance() const { return m_distance; }
    // What the last line or action did, or why it failed: for the trace.
    const std::string& Message() const { return m_message; }
    // The prompt the machine shows while it waits for an answer; none once answered or stopped.
    const std::string& Prompt() const {
        static const std::string kNone;
        return m_wait == Wait::Answer ? m_prompt : kNone;
    }
    // Called for every form plot request ("AG Scorvel.Plot…") and beep, for the console.
    std::function<void(const std::string&)> onNotice;

private:
    enum class Wait { None, Probe, Answer, QueryPosition, ProbeButton };

    void Fail(int32_t status, std::string message);
    void Succeed(std::string message = {});
    bool RequireMachine(bool needsDcc);
    // The table and registers of the current feature after the stack changed.
    void ShowCurrentFeature();
    void PushFeature(MeasuredFeature feature);
    std::optional<Contact> OperatorTouch(const OperatorAction& action, bool qualify);
    std::optional<Contact> TouchAlong(const Vec3& start, const Vec3& direction, double distance);
    // Whether a target lies within the machine's travel (S0 set when not).
    bool WithinTravel(const Vec3& target);
    bool MoveTo(const Vec3& target);
    // Reads axis items ("X10", "YI-2.5", "W90") into a target; false with S0 set when malformed.
    bool TargetOf(const std::vector<std::string>& items, Vec3& target, std::optional<double>& table, bool& onlyWait);
    void TakePoint(const Contact& contact);

    void Plane(std::string_view plane);
    void Declare(std::string_view params);
    void Compensation(std::string_view params);
    void Build(std::string_view mnemonic, std::string_view params);
    void Recall(std::string_view params);
    void Move(std::string_view params);
    void VectorTouch(std::string_view params);
    void SearchTouch(std::string_view params);
    void Agent(std::string_view params);
    void Scan(std::string_view params);
    // The agent's own scan lines ("Scan.Scan LINE,TOUCH,…"): the path scanned, filtered and taken.
    void ScanPathLine(const std::vector<std::string>& params);
    void ScanSegment(std::string_view params);
    void Prompt(std::string_view params, bool firstLine);
    void Deviation(std::string_view params);
    void Format(std::string_view params, bool print);
    void SetValue(std::string_view params);
    void Save(std::string_view params);

    HostState& m_state;
    Wait m_wait = Wait::None;
    bool m_probeMakesFeature = false;
    bool m_qualify = true;
    std::string m_message;
    double m_distance = 0;
    std::string m_prompt;
    std::string m_promptFirstLine;
    std::map<std::string, int32_t> m_refusals;  // mnemonic (upper case) -> status
};

}  // namespace quillmet::sim
