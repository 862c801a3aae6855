// RecordedDrawing: drawings checked against the display lists (or SVG) recorded in
// tests/graphics/expected/, which a person looked at once as pictures. QUILLMET_UPDATE_EXPECTATIONS=1
// records them again after a deliberate change; look at them again before keeping them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace quillmet::testing {

inline std::string RecordedDrawingPath(const std::string& name) {
    const char* source = std::getenv("QUILLMET_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/graphics/expected/" + name;
}

// Compares with the recorded file; names the first line that differs and leaves the actual text
// beside the test binary for a look.
inline void ExpectRecorded(const std::string& name, const std::string& actual) {
    std::string path = RecordedDrawingPath(name);
    if (std::getenv("QUILLMET_UPDATE_EXPECTATIONS")) {
        std::ofstream(path, std::ios::binary) << actual;
        GTEST_SKIP() << "recorded " << path;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "no recorded drawing " << path;
    std::stringstream expected;
    expected << file.rdbuf();
    if (expected.str() == actual) return;
    std::ofstream(name + ".actual", std::ios::binary) << actual;
    std::istringstream a(actual), e(expected.str());
    std::string actualLine, expectedLine;
    for (int line = 1;; ++line) {
        bool moreActual = static_cast<bool>(std::getline(a, actualLine));
        bool moreExpected = static_cast<bool>(std::getline(e, expectedLine));
        if (!moreActual && !moreExpected) break;
        if (actualLine != expectedLine || moreActual != moreExpected) {
            ADD_FAILURE() << name << ": line " << line
                          << " differs\n  expected: " << (moreExpected ? expectedLine : "(end)")
                          << "\n  actual:   " << (moreActual ? actualLine : "(end)") << "\n  whole drawing in " << name
                          << ".actual";
            return;
        }
    }
}

}  // namespace quillmet::testing
