// NoiseSource: uniform and normal numbers from the engine's raw output.
#include "sim/NoiseSource.h"

#include <cmath>
#include <numbers>

namespace quillmet::sim {

double NoiseSource::Uniform() {
    // The top 53 bits make every double in [0, 1) on the 2^-53 grid equally likely.
    return double(m_engine() >> 11) * 0x1.0p-53;
}

double NoiseSource::Normal(double sigma) {
    if (sigma == 0) return 0;
    // Box-Muller, keeping the second value of each pair for the next call.
    if (m_spare) {
        m_spare = false;
        return m_spareValue * sigma;
    }
    double u1 = 1.0 - Uniform();  // in (0, 1]: the logarithm stays finite
    double u2 = Uniform();
    double radius = std::sqrt(-2.0 * std::log(u1));
    m_spareValue = radius * std::sin(2 * std::numbers::pi * u2);
    m_spare = true;
    return radius * std::cos(2 * std::numbers::pi * u2) * sigma;
}

}  // namespace quillmet::sim
