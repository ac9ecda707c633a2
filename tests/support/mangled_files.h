#pragma once

// Files that no teacher meant to write: sound samples cut short at every length, with
// bytes changed, added and dropped, and plain noise. A fixed seed makes every run the same.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace vertunya::testing {

// Noise is drawn mostly from the characters that the readers look for.
inline char NoiseByte(std::mt19937& random) {
    static const std::string kFavoured = "#@%=:;.,+-eEZHVPF0123456789 \t\r\n";
    if (random() % 4 == 0) return static_cast<char>(random() % 256);
    return kFavoured[random() % kFavoured.size()];
}

inline std::vector<std::string> MangledFiles(const std::vector<std::string>& samples,
                                             std::size_t mutations, std::size_t noise_files,
                                             unsigned seed = 20240901) {
    std::mt19937 random(seed);
    std::vector<std::string> files;
    for (const std::string& sample : samples) {
        for (std::size_t length = 0; length <= sample.size(); ++length) {
            files.push_back(sample.substr(0, length));
        }
    }
    for (std::size_t i = 0; i < mutations && !samples.empty(); ++i) {
        std::string file = samples[random() % samples.size()];
        const std::size_t edits = 1 + random() % 6;
        for (std::size_t e = 0; e < edits; ++e) {
            const std::size_t at = file.empty() ? 0 : random() % file.size();
            switch (random() % 3) {
                case 0:
                    if (!file.empty()) file[at] = NoiseByte(random);
                    break;
                case 1:
                    file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), NoiseByte(random));
                    break;
                default:
                    if (!file.empty()) file.erase(at, 1 + random() % 8);
                    break;
            }
        }
        files.push_back(file);
    }
    for (std::size_t i = 0; i < noise_files; ++i) {
        std::string file(random() % 300, '\0');
        for (char& c : file) c = NoiseByte(random);
        files.push_back(file);
    }
    return files;
}

}  // namespace vertunya::testing
