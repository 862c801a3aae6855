// NoiseSource: the simulator's reproducible random numbers. The same start value gives the same
// sequence on every machine and library (a 64-bit Mersenne twister with our own normal transform).
#pragma once

#include <cstdint>
#include <random>

namespace quillmet::sim {

class NoiseSource {
public:
    explicit NoiseSource(uint64_t start = 1) : m_engine(start) {}

    void Restart(uint64_t start) {
        m_engine = std::mt19937_64(start);
        m_spare = false;
    }
    // Uniform in [0, 1).
    double Uniform();
    // Normal with mean 0 and the given standard deviation (0 gives exactly 0).
    double Normal(double sigma);

private:
    std::mt19937_64 m_engine;
    bool m_spare = false;
    double m_spareValue = 0;
};

}  // namespace quillmet::sim
